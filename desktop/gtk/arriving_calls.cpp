#include "arriving_calls.h"

#include <utility>

#include "desktop/call_arguments.h"

namespace desktop::gtk {

ArrivingCalls::~ArrivingCalls() {
  if (idle_source_ != 0) g_source_remove(idle_source_);
}

void ArrivingCalls::add(CallSource source, CallMessage message, CommandReply reply) {
  arrivals_.push_back({std::move(source), std::move(message), std::move(reply)});
  if (arrivals_.size() > 1) return;  // copied in its turn, after the calls before it
  copy_next();
  if (!arrivals_.empty()) idle_source_ = g_idle_add(copy_when_idle, this);
}

void ArrivingCalls::copy_next() {
  // Nothing is copied or handed on for a page that has gone, nor answered: no one is left to hear it.
  while (!arrivals_.empty() && !arrivals_.front().source.page.shown()) arrivals_.pop_front();
  if (arrivals_.empty()) return;
  Arrival& first = arrivals_.front();
  const auto copied = first.message.copy_piece();
  if (copied == CallMessage::Copy::kPartly) return;
  Arrival done = std::move(first);
  arrivals_.pop_front();
  if (copied == CallMessage::Copy::kFailed) {
    done.reply.reject(arguments_not_copied(done.message.name()));
  } else {
    hand_on_(std::move(done.source), done.message.name(), done.message.take_text(), std::move(done.reply));
  }
}

gboolean ArrivingCalls::copy_when_idle(gpointer self) {
  auto* calls = static_cast<ArrivingCalls*>(self);
  calls->copy_next();
  if (!calls->arrivals_.empty()) return G_SOURCE_CONTINUE;
  calls->idle_source_ = 0;
  return G_SOURCE_REMOVE;
}

}  // namespace desktop::gtk
