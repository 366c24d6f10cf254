// Gorvane on Linux, in a window: the real implementations of the platform, the GTK front end and one
// game session. `gorvane --window` (or gorvane started from the desktop menu) becomes this program
// with its own arguments, argv[0] included.
#include <gtk/gtk.h>

#include <iostream>
#include <memory>

#include "launch/Launch.h"
#include "platform/linux/GlibLoop.h"
#include "platform/linux/LinuxSystem.h"
#include "shell/gtk/GtkShell.h"

int main(int argc, char** argv) {
  gv::LaunchOptions options;
  if (const int status = gv::HandleArguments(argc, argv, options); status >= 0) return status;

  const std::unique_ptr<gv::LinuxSystem> system = gv::StartSystem(argv[0]);
  if (!system) return 2;
  gv::GlibLoop loop;  // GLib's default context, which GTK runs on too
  if (!gtk_init_check(&argc, &argv)) {
    std::cerr << "gorvane: cannot open a window: no display. Play in a terminal without --window.\n";
    return 2;
  }
  g_set_application_name("Gorvane");
  gv::GtkShell shell(loop);
  shell.WatchSignals();
  gv::Play(loop, shell, *system);
}
