#include "project/RouteEdits.h"

#include <algorithm>

#include "project/ProjectDocument.h"
#include "project/RouteTable.h"

namespace kx {

namespace {

// Counts what a save would write, without keeping it.
class CountingWriter : public pugi::xml_writer {
public:
  std::size_t bytes = 0;
  void write(const void*, size_t size) override { bytes += size; }
};

} // namespace

std::string RouteTitle(pugi::xml_node route) {
  std::string title = "маршрута";
  if (std::string_view number = ChildText(route, tag::NumRoute); !number.empty())
    title.append(" ").append(number);
  else if (std::string_view name = ChildText(route, tag::Name); !name.empty())
    title.append(" «").append(name).append("»");
  return title;
}

std::size_t SerializedBytes(pugi::xml_node route) {
  CountingWriter writer;
  route.print(writer, "    ");
  return writer.bytes;
}

void HeldRoute::Hold(pugi::xml_node route) {
  document_->reset();
  document_->append_copy(route);
}

void HeldRoute::PutInto(RouteTable& table, std::size_t index) {
  table.Insert(index, Route());
  document_->reset();
}

void HeldRoute::TakeFrom(RouteTable& table, std::size_t index) {
  Hold(table.Route(index));
  table.Remove(index);
}

void HeldRoute::SwapWith(RouteTable& table, std::size_t index) {
  auto other = std::make_unique<pugi::xml_document>();
  other->append_copy(table.Route(index));
  table.Replace(index, Route());
  document_ = std::move(other);
}

InsertRouteEdit::InsertRouteEdit(RouteTable& table, std::size_t index,
                                 std::unique_ptr<pugi::xml_document> route,
                                 std::string description)
    : RouteEdit(table, index, std::move(description)), held_(std::move(route)) {
  bytes_ = sizeof(*this) + SerializedBytes(held_.Route());
}

RemoveRouteEdit::RemoveRouteEdit(RouteTable& table, std::size_t index)
    : RouteEdit(table, index, "Удаление " + RouteTitle(table.Route(index))) {
  bytes_ = sizeof(*this) + SerializedBytes(table.Route(index));
}

ReplaceRouteEdit::ReplaceRouteEdit(RouteTable& table, std::size_t index,
                                   pugi::xml_node replacement)
    : RouteEdit(table, index, "Изменение " + RouteTitle(table.Route(index))) {
  held_.Hold(replacement);
  // It holds the one of the two routes that is not in the project.
  bytes_ = sizeof(*this) +
           std::max(SerializedBytes(table.Route(index)), SerializedBytes(replacement));
}

MoveRouteEdit::MoveRouteEdit(RouteTable& table, std::size_t from, std::size_t to)
    : RouteEdit(table, from, "Перемещение " + RouteTitle(table.Route(from))), to_(to) {}

void MoveRouteEdit::Apply() { table_.Move(index_, to_); }

void MoveRouteEdit::Revert() { table_.Move(to_, index_); }

RouteTextEdit::RouteTextEdit(RouteTable& table, std::size_t index, int column, std::string text)
    : RouteEdit(table, index,
                std::string(column == 0 ? "Изменение номера " : "Изменение названия ") +
                    RouteTitle(table.Route(index))),
      column_(column), existed_(FindChild(table.Route(index), RouteTextTag(column))),
      before_(ChildText(table.Route(index), RouteTextTag(column))), after_(std::move(text)) {}

void RouteTextEdit::Apply() { table_.SetText(index_, column_, after_); }

void RouteTextEdit::Revert() {
  if (existed_)
    table_.SetText(index_, column_, before_);
  else
    table_.RemoveText(index_, column_);
}

} // namespace kx
