/*
 * The error path of a handler call, kept out of line so Handler.h needs no logging header.
 */
#include "framework/bus/Handler.h"

#include <string>

#include "engine/Log.h"

namespace framework {

void Handler::ReportMissingTarget(const MsgArgs& args) {
    engine::Log::Error("Message " + std::string(SendTypeName(args.Type())) + ": a handler without a target was skipped");
}

}  // namespace framework
