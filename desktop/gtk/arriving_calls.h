#pragma once
// The page's calls between their messages and the application: each call's arguments' text is
// copied out of its message one piece per turn of the main loop, at idle priority, so that a large
// text never keeps the window from its events or from drawing, and the calls are handed on in the
// order they arrived. A short text is copied and handed on at once. The calls of a page that has gone
// are dropped unanswered, copied or not; a call whose text cannot be copied is answered with that.
#include <glib.h>

#include <deque>

#include "desktop/gtk/call_message.h"
#include "desktop/window_backend.h"

namespace desktop::gtk {

class ArrivingCalls {
 public:
  // `hand_on` must outlive this object.
  explicit ArrivingCalls(const PageCallHandler& hand_on) : hand_on_(hand_on) {}
  ~ArrivingCalls();
  ArrivingCalls(const ArrivingCalls&) = delete;
  ArrivingCalls& operator=(const ArrivingCalls&) = delete;

  // Main thread.
  void add(CallSource source, CallMessage message, CommandReply reply);

 private:
  struct Arrival {
    CallSource source;
    CallMessage message;
    CommandReply reply;
  };

  // Drops the calls of a page that has gone from the front, copies one piece of the first call's
  // text, hands the call on once its text is whole, and rejects it when its copy failed.
  void copy_next();
  static gboolean copy_when_idle(gpointer self);

  const PageCallHandler& hand_on_;
  std::deque<Arrival> arrivals_;
  guint idle_source_ = 0;
};

}  // namespace desktop::gtk
