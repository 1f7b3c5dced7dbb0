#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdlib>

#include "app/services/BackgroundServices.h"
#include "support/TempFolder.h"

// The services keep their files in the per-user data and cache folders: the whole run gets
// fresh ones.
// The web client needs a Qt application for its event loops.
int main(int argc, char** argv) {
  const vexa::test::TempFolder dataHome;
  setenv("XDG_DATA_HOME", (dataHome.Path() / "data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (dataHome.Path() / "cache").c_str(), 1);
  QCoreApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  zelvano::EncerrarServicos();
  return result;
}
