#pragma once
// A page of a web view, from the commit of its load until the next page is committed or the view
// ends. The view holds the page while it is shown; each call the page makes carries a `PageRef` to
// it, and whatever the call would do for its page (be carried out, be answered, register a listener)
// is done only while that page is still shown: nothing reaches the next page on behalf of one that
// has gone. An event for a listener is run in the pages of every web view, and only while the
// listener's page is still shown.
#include <memory>

namespace desktop {

class PageRef {
 public:
  PageRef() = default;  // refers to no page: never shown

  // Exact on the main thread, where pages change; elsewhere a page seen gone stays gone, but one seen
  // shown may go at any moment.
  bool shown() const { return !page_.expired(); }

 private:
  friend class ShownPage;
  explicit PageRef(std::weak_ptr<const void> page) : page_(std::move(page)) {}
  std::weak_ptr<const void> page_;
};

// Main thread only.
class ShownPage {
 public:
  // Another page has been committed in the view: the one before has gone.
  void replace() { page_ = std::make_shared<char>(); }
  PageRef ref() const { return PageRef(page_); }

 private:
  std::shared_ptr<const void> page_ = std::make_shared<char>();
};

}  // namespace desktop
