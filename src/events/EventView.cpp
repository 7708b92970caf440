/*
 * Asks a view object to change a tagged value: delta chooses adding to the value or replacing it.
 * Defaults are an empty tag, value 0 and delta false.
 */
#include <orvane/events/EventView.h>

namespace ov {

EventView::EventView() : value(0), delta(false) { setType(VIEW_EVENT); }

EventView::EventView(std::string new_tag, int new_value, bool new_delta)
    : tag(new_tag), value(new_value), delta(new_delta) {
  setType(VIEW_EVENT);
}

void EventView::setTag(std::string new_tag) { tag = new_tag; }
std::string EventView::getTag() const { return tag; }
void EventView::setValue(int new_value) { value = new_value; }
int EventView::getValue() const { return value; }
void EventView::setDelta(bool new_delta) { delta = new_delta; }
bool EventView::getDelta() const { return delta; }

}  // namespace ov
