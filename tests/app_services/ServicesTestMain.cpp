#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/services/BackgroundServices.h"
#include "support/PrivateHome.h"

// The services keep their files in the per-user data and cache folders: the whole run gets
// fresh ones. The web client needs a Qt application for its event loops.
int main(int argc, char** argv) {
  const vexa::test::TPrivateHome home;
  QCoreApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  zelvano::EncerrarServicos();
  return result;
}
