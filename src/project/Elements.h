#pragma once

// Walks the element children of a node in document order, skipping every
// other kind of node, without the quadratic cost of indexing a position.

#include <pugixml.hpp>

namespace kx {

inline pugi::xml_node FirstElement(pugi::xml_node parent) {
  pugi::xml_node child = parent.first_child();
  while (child && child.type() != pugi::node_element)
    child = child.next_sibling();
  return child;
}

inline pugi::xml_node NextElement(pugi::xml_node node) {
  pugi::xml_node next = node.next_sibling();
  while (next && next.type() != pugi::node_element)
    next = next.next_sibling();
  return next;
}

class ElementRange {
public:
  class Iterator {
  public:
    explicit Iterator(pugi::xml_node node) : node_(node) {}
    pugi::xml_node operator*() const { return node_; }
    Iterator& operator++() {
      node_ = NextElement(node_);
      return *this;
    }
    bool operator!=(const Iterator& other) const { return node_ != other.node_; }

  private:
    pugi::xml_node node_;
  };

  explicit ElementRange(pugi::xml_node parent) : parent_(parent) {}
  Iterator begin() const { return Iterator(FirstElement(parent_)); }
  Iterator end() const { return Iterator(pugi::xml_node()); }

private:
  pugi::xml_node parent_;
};

// for (pugi::xml_node station : Elements(direction)) ...
inline ElementRange Elements(pugi::xml_node parent) { return ElementRange(parent); }

} // namespace kx
