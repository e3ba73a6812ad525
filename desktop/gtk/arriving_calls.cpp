#include "arriving_calls.h"

#include <utility>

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
  Arrival& first = arrivals_.front();
  if (!first.message.copy_piece()) return;
  Arrival whole = std::move(first);
  arrivals_.pop_front();
  hand_on_(std::move(whole.source), whole.message.name(), whole.message.take_text(), std::move(whole.reply));
}

gboolean ArrivingCalls::copy_when_idle(gpointer self) {
  auto* calls = static_cast<ArrivingCalls*>(self);
  calls->copy_next();
  if (!calls->arrivals_.empty()) return G_SOURCE_CONTINUE;
  calls->idle_source_ = 0;
  return G_SOURCE_REMOVE;
}

}  // namespace desktop::gtk
