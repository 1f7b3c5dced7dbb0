#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdlib>

#include "app/services/BackgroundServices.h"
#include "support/TempFolder.h"

// The services keep their files in the per-user data folder: the whole run gets a fresh one.
// The web client needs a Qt application for its event loops.
int main(int argc, char** argv) {
  const vexa::test::TempFolder dataHome;
  setenv("XDG_DATA_HOME", dataHome.Path().c_str(), 1);
  QCoreApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  zelvano::EncerrarServicos();
  return result;
}
