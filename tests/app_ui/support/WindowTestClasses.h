#pragma once

#include <QTest>

// The window test classes, each registered under its name: the test program runs one class (its
// first argument) or, with none named, every class in turn. ctest runs each class in a process
// and a private home of its own, the class of each file <Name>.cpp named <Name>.
namespace vexa::test {

using TWindowTestRun = int (*)(int argc, char** argv);

// Registers the run of a class under its name without namespaces; true, for a static's
// initialiser.
bool RegisterWindowTestClass(const char* qualifiedName, TWindowTestRun run);

}  // namespace vexa::test

// At namespace scope, once in the file of the class.
#define ZEZ_WINDOW_TEST_CLASS(Class)                                          \
  static const bool kWindowTestClassRegistered =                              \
      vexa::test::RegisterWindowTestClass(#Class, [](int argc, char** argv) { \
        Class test;                                                           \
        return QTest::qExec(&test, argc, argv);                               \
      })
