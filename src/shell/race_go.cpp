/*
 * Both functions reach the flag through the current platform context; it starts out lowered.
 */
#include "shell/race_go.h"

#include "platform/context.h"

namespace odelia {

namespace {

struct Flag {
  bool raised = false;
};

}  // namespace

bool RaceGo::raised() { return platform::Context::current().service<Flag>().raised; }

void RaceGo::set(bool go) { platform::Context::current().service<Flag>().raised = go; }

}  // namespace odelia
