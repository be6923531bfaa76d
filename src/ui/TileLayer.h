#pragma once

// Map tiles of the usual XYZ scheme (Web Mercator, 256 px) from a URL
// template with {z}, {x} and {y}, fetched in the background at most two at a
// time and kept in a bounded disk cache. An empty template turns tiles off:
// nothing is ever requested. A tile that fails or never comes leaves its
// square to the schematic; nothing waits and nothing is reported.

#include <QObject>
#include <QPixmap>
#include <QString>
#include <memory>
#include <vector>

class QNetworkReply;

namespace kx {

struct TileKey {
  int Z = 0;
  int X = 0;
  int Y = 0;
  bool operator==(const TileKey&) const = default;
};

// The OpenStreetMap standard tiles, used when the settings name no template.
inline constexpr const char* kDefaultTileTemplate = "https://tile.openstreetmap.org/{z}/{x}/{y}.png";
inline constexpr const char* kDefaultTileAttribution = "© OpenStreetMap contributors";

// The template to use: the environment variable KX_MAP_TILES when it is set
// (even to nothing, which turns tiles off), otherwise the one from the settings.
QString EffectiveTileTemplate(const QString& fromSettings);

class TileLayer : public QObject {
  Q_OBJECT

public:
  // `cacheDir`: the disk cache folder (empty: the user's cache folder).
  TileLayer(QString urlTemplate, QString cacheDir = {}, QObject* parent = nullptr);
  ~TileLayer() override;

  bool Enabled() const;
  // The attribution the map must show while tiles are drawn.
  QString Attribution() const;

  // The tiles a view shows now, most wanted first: queued requests for any
  // other tile are dropped, missing ones are requested.
  void Want(const std::vector<TileKey>& visible);
  // A tile already here, or null.
  const QPixmap* Find(const TileKey& key) const;

  // Requests sent so far, including those the disk cache answered (tests
  // and diagnostics).
  int RequestsSent() const;
  // Requests started and not yet finished.
  int InFlight() const;

  // How long one transfer may stall before it is given up (default 10 s).
  void SetTimeout(int ms);
  // How many decoded tiles stay in memory (default 300); a tile dropped from
  // memory is asked for again and then normally comes from the disk cache.
  void SetMemoryTiles(int count);

signals:
  // A tile came; views repaint.
  void TileArrived();

private:
  void StartQueued();
  void Finished(QNetworkReply* reply);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

} // namespace kx
