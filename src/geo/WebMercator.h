#pragma once

// The Web Mercator projection of XYZ map tiles (256-pixel tiles, zoom 0 is
// one tile for the whole world) and a view onto it: its centre, zoom and
// size in pixels.

#include <cstdint>

#include "geo/GeoPoint.h"

namespace kx {

inline constexpr double kTileSize = 256;
// Beyond these latitudes the projection is cut off, as every tile server does.
inline constexpr double kMercatorMaxLatitude = 85.0511287798066;
inline constexpr double kMinZoom = 1;
inline constexpr double kMaxZoom = 19;

// A point on the projected plane, in pixels of zoom 0 (the world is
// kTileSize wide), x to the east, y to the south.
struct PlanePoint {
  double X = 0;
  double Y = 0;
};

struct PlaneRect {
  double Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Empty() const { return !(Right > Left) || !(Bottom > Top); }
  bool Contains(const PlanePoint& p) const {
    return p.X >= Left && p.X <= Right && p.Y >= Top && p.Y <= Bottom;
  }
};

// A point on the screen, in pixels from the view's top-left corner.
struct ScreenPoint {
  double X = 0;
  double Y = 0;
};

PlanePoint Project(const GeoPoint& point);
GeoPoint Unproject(const PlanePoint& point);

// How many pixels of zoom `zoom` one pixel of zoom 0 is.
double ZoomScale(double zoom);

// Metres on the ground per screen pixel at a latitude and zoom.
double MetresPerPixel(double latitude, double zoom);

// The smallest box around a set of projected points; empty for none.
class PlaneBounds {
public:
  void Add(const PlanePoint& p);
  bool Empty() const { return !any_; }
  PlaneRect Rect() const { return rect_; }

private:
  PlaneRect rect_;
  bool any_ = false;
};

class Viewport {
public:
  Viewport() = default;
  Viewport(double width, double height) : width_(width), height_(height) {}

  void Resize(double width, double height);
  double Width() const { return width_; }
  double Height() const { return height_; }
  double Zoom() const { return zoom_; }
  PlanePoint Centre() const { return centre_; }
  GeoPoint CentreGeo() const { return Unproject(centre_); }

  void SetCentre(const PlanePoint& centre);
  void SetCentre(const GeoPoint& centre) { SetCentre(Project(centre)); }
  // Clamped to [kMinZoom, kMaxZoom].
  void SetZoom(double zoom);
  // A new zoom that keeps the ground under `anchor` where it is on screen.
  void ZoomAt(const ScreenPoint& anchor, double zoom);
  // Moves the map with the pointer: a drag of (dx, dy) screen pixels.
  void PanBy(double dx, double dy);
  // Centres a box and takes the largest zoom that shows it whole with
  // `margin` pixels around; a single point keeps `pointZoom`.
  void Fit(const PlaneRect& box, double margin, double pointZoom);

  ScreenPoint ToScreen(const PlanePoint& p) const;
  ScreenPoint ToScreen(const GeoPoint& p) const { return ToScreen(Project(p)); }
  PlanePoint ToPlane(const ScreenPoint& p) const;
  GeoPoint ToGeo(const ScreenPoint& p) const { return Unproject(ToPlane(p)); }
  // The part of the plane on screen.
  PlaneRect Visible() const;
  double MetresPerPixelAt(double latitude) const { return MetresPerPixel(latitude, zoom_); }

private:
  double width_ = 0, height_ = 0;
  double zoom_ = 12;
  PlanePoint centre_ = Project(GeoPoint{55.75, 37.62});
};

} // namespace kx
