/*
 * Maps latitude and longitude to the zoom-0 Web Mercator square and back, and keeps a view's size,
 * centre and zoom. Screen and plane positions convert through the centre and a scale of 2 to the
 * zoom. Every Viewport move passes through SetCentre and SetZoom, which keep the centre inside the
 * square and the zoom within its bounds. PlaneBounds grows a box point by point, ready for Fit.
 */
#include "geo/WebMercator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kx {

namespace {

constexpr double kEarthRadius = 6378137.0; // the sphere of Web Mercator

// An infinity clamps to its own end; a NaN is taken as the low end.
double Clamp(double v, double lo, double hi) { return std::isnan(v) ? lo : std::clamp(v, lo, hi); }

} // namespace

PlanePoint Project(const GeoPoint& point) {
  const double lat = Clamp(point.Latitude, -kMercatorMaxLatitude, kMercatorMaxLatitude);
  const double lon = Clamp(point.Longitude, -180.0, 180.0);
  const double phi = lat * std::numbers::pi / 180.0;
  const double x = (lon + 180.0) / 360.0;
  // Latitude 0 gives asinh(0) = 0 and y = 0.5. The clamp keeps tan finite, and at the cut-off
  // latitude asinh(tan) is pi, so y is 0.
  const double y = (1.0 - std::asinh(std::tan(phi)) / std::numbers::pi) / 2.0;
  return {x * kTileSize, y * kTileSize};
}

GeoPoint Unproject(const PlanePoint& point) {
  const double x = point.X / kTileSize, y = point.Y / kTileSize;
  const double lon = x * 360.0 - 180.0;
  // Inverse of Project's y: y = 0.5 gives sinh(0) = 0 and latitude 0. Nothing is clamped, so
  // points outside the square give longitudes beyond ±180.
  const double lat = std::atan(std::sinh(std::numbers::pi * (1.0 - 2.0 * y))) * 180.0 / std::numbers::pi;
  return {lat, lon};
}

double ZoomScale(double zoom) { return std::exp2(zoom); }

double MetresPerPixel(double latitude, double zoom) {
  const double phi = Clamp(latitude, -kMercatorMaxLatitude, kMercatorMaxLatitude) * std::numbers::pi / 180.0;
  // The circumference at this latitude over the world's width in pixels: at latitude 0 and zoom 0,
  // 40075017 / 256 is about 156543 metres per pixel.
  return std::cos(phi) * 2.0 * std::numbers::pi * kEarthRadius / (kTileSize * ZoomScale(zoom));
}

void PlaneBounds::Add(const PlanePoint& p) {
  // The first point sets all four edges, so the default zero rect never stretches the box toward
  // the origin.
  if (!any_) {
    rect_ = {p.X, p.Y, p.X, p.Y};
    any_ = true;
    return;
  }
  rect_.Left = std::min(rect_.Left, p.X);
  rect_.Top = std::min(rect_.Top, p.Y);
  rect_.Right = std::max(rect_.Right, p.X);
  rect_.Bottom = std::max(rect_.Bottom, p.Y);
}

void Viewport::Resize(double width, double height) {
  width_ = std::max(width, 0.0);
  height_ = std::max(height, 0.0);
}

void Viewport::SetCentre(const PlanePoint& centre) {
  centre_ = {Clamp(centre.X, 0.0, kTileSize), Clamp(centre.Y, 0.0, kTileSize)};
}

void Viewport::SetZoom(double zoom) { zoom_ = Clamp(zoom, kMinZoom, kMaxZoom); }

void Viewport::ZoomAt(const ScreenPoint& anchor, double zoom) {
  // The ground point is read at the old zoom, before SetZoom changes the scale.
  const PlanePoint ground = ToPlane(anchor);
  SetZoom(zoom);
  // Put `ground` back under the anchor.
  const double scale = ZoomScale(zoom_);
  SetCentre(PlanePoint{ground.X - (anchor.X - width_ / 2) / scale,
                       ground.Y - (anchor.Y - height_ / 2) / scale});
}

void Viewport::PanBy(double dx, double dy) {
  const double scale = ZoomScale(zoom_);
  // A drag right by dx moves the centre left. At zoom 8, a 256-pixel drag is one plane unit.
  SetCentre(PlanePoint{centre_.X - dx / scale, centre_.Y - dy / scale});
}

void Viewport::Fit(const PlaneRect& box, double margin, double pointZoom) {
  SetCentre(PlanePoint{(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2});
  const double w = box.Right - box.Left, h = box.Bottom - box.Top;
  // At least one pixel of room keeps log2 finite when the margins eat the whole view.
  const double roomW = std::max(width_ - 2 * margin, 1.0), roomH = std::max(height_ - 2 * margin, 1.0);
  // A single point, or a box with inverted or NaN edges, has no extent to fit.
  if (!(w > 0) && !(h > 0)) {
    SetZoom(pointZoom);
    return;
  }
  double zoom = kMaxZoom;
  if (w > 0)
    zoom = std::min(zoom, std::log2(roomW / w));
  if (h > 0)
    zoom = std::min(zoom, std::log2(roomH / h));
  SetZoom(zoom);
}

ScreenPoint Viewport::ToScreen(const PlanePoint& p) const {
  const double scale = ZoomScale(zoom_);
  return {(p.X - centre_.X) * scale + width_ / 2, (p.Y - centre_.Y) * scale + height_ / 2};
}

PlanePoint Viewport::ToPlane(const ScreenPoint& p) const {
  const double scale = ZoomScale(zoom_);
  return {centre_.X + (p.X - width_ / 2) / scale, centre_.Y + (p.Y - height_ / 2) / scale};
}

PlaneRect Viewport::Visible() const {
  const PlanePoint a = ToPlane({0, 0}), b = ToPlane({width_, height_});
  return {a.X, a.Y, b.X, b.Y};
}

} // namespace kx
