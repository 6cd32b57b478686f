// Odelia's Big Day: the program.

#include "demo/demo_classes.h"
#include "platform/app/application.h"

int main(int argc, char* argv[]) {
  platform::GameDescription game;
  game.libraryFile = "demo/demo.xml";
  game.rootSymbol = "DemoScene";
  game.setUp = [](const platform::CommandLine&) { odelia::demo::registerDemoClasses(); };
  return platform::runApplication(argc, argv, game);
}
