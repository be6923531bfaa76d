#pragma once

// A map with its buttons and status line: zoom in and out, "fit to route",
// "fit to project" (shown on the overview only), and the cursor's coordinates
// in the editor's "55° 45,349’ N" form.

#include <QWidget>

class QLabel;

namespace kx {

class MapView;
class TileLayer;

class MapPane : public QWidget {
  Q_OBJECT

public:
  // `overview`: the project map of the main window, with "fit to project".
  explicit MapPane(bool overview, QWidget* parent = nullptr);

  MapView& View() { return *view_; }
  void SetTiles(TileLayer* tiles);
  // The status line's text of a cursor position (empty for none).
  QString CursorText() const;
  // Modest: a map takes the room its window gives it, never more.
  QSize sizeHint() const override { return {260, 240}; }

private:
  MapView* view_ = nullptr;
  QLabel* cursor_ = nullptr;
};

} // namespace kx
