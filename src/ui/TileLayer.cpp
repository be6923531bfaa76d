#include "ui/TileLayer.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>
#include <deque>

#include "app/Version.h"

namespace kx {

namespace {

constexpr int kMaxInFlight = 2;
constexpr int kDefaultTimeoutMs = 10000;
constexpr int kDefaultMemoryTiles = 300;
constexpr qint64 kDiskCacheBytes = 200LL * 1024 * 1024;
constexpr int kMaxZoom = 29;

// One number per tile: the zoom in the top bits, then x and y, 29 bits each.
quint64 Packed(const TileKey& key) {
  return (quint64(key.Z) << 58) | (quint64(key.X) << 29) | quint64(key.Y);
}

bool Valid(const TileKey& key) {
  if (key.Z < 0 || key.Z > kMaxZoom)
    return false;
  const qint64 side = qint64(1) << key.Z;
  return key.X >= 0 && key.X < side && key.Y >= 0 && key.Y < side;
}

QString UserAgent() {
  return QStringLiteral("kxroute-editor/%1.%2.%3")
      .arg(kVersionMajor)
      .arg(kVersionMinor)
      .arg(kVersionPatch);
}

} // namespace

QString EffectiveTileTemplate(const QString& fromSettings) {
  if (qEnvironmentVariableIsSet("KX_MAP_TILES"))
    return qEnvironmentVariable("KX_MAP_TILES");
  return fromSettings;
}

struct TileLayer::Impl {
  QString urlTemplate;
  QString cacheDir;
  QNetworkAccessManager* network = nullptr; // created on the first request
  int timeoutMs = kDefaultTimeoutMs;
  int requestsSent = 0;
  QCache<quint64, QPixmap> memory{kDefaultMemoryTiles};
  QSet<quint64> failed;
  QHash<QNetworkReply*, TileKey> inFlight;
  std::deque<TileKey> queue;

  bool IsInFlight(const TileKey& key) const {
    for (const TileKey& k : inFlight)
      if (k == key)
        return true;
    return false;
  }

  QUrl UrlOf(const TileKey& key) const {
    QString text = urlTemplate;
    text.replace(QLatin1String("{z}"), QString::number(key.Z));
    text.replace(QLatin1String("{x}"), QString::number(key.X));
    text.replace(QLatin1String("{y}"), QString::number(key.Y));
    text.replace(QLatin1String("{s}"), QLatin1String("a"));
    return QUrl(text);
  }
};

TileLayer::TileLayer(QString urlTemplate, QString cacheDir, QObject* parent)
    : QObject(parent), impl_(std::make_unique<Impl>()) {
  impl_->urlTemplate = urlTemplate.trimmed();
  impl_->cacheDir = std::move(cacheDir);
}

TileLayer::~TileLayer() {
  // Replies still running are cut off here; their finished signal must not
  // reach a layer that is going away.
  const QList<QNetworkReply*> replies = impl_->inFlight.keys();
  impl_->inFlight.clear();
  for (QNetworkReply* reply : replies) {
    reply->disconnect(this);
    reply->abort();
    delete reply;
  }
  delete impl_->network;
}

bool TileLayer::Enabled() const {
  return !impl_->urlTemplate.isEmpty();
}

QString TileLayer::Attribution() const {
  return Enabled() ? QString::fromUtf8(kDefaultTileAttribution) : QString();
}

void TileLayer::Want(const std::vector<TileKey>& visible) {
  if (!Enabled())
    return;
  Impl& d = *impl_;
  d.queue.clear();
  QSet<quint64> queued;
  for (const TileKey& key : visible) {
    if (!Valid(key))
      continue;
    const quint64 packed = Packed(key);
    if (d.memory.contains(packed) || d.failed.contains(packed) || queued.contains(packed) ||
        d.IsInFlight(key))
      continue;
    queued.insert(packed);
    d.queue.push_back(key);
  }
  StartQueued();
}

const QPixmap* TileLayer::Find(const TileKey& key) const {
  if (!Valid(key))
    return nullptr;
  return impl_->memory.object(Packed(key));
}

int TileLayer::RequestsSent() const {
  return impl_->requestsSent;
}

int TileLayer::InFlight() const {
  return int(impl_->inFlight.size());
}

void TileLayer::SetTimeout(int ms) {
  impl_->timeoutMs = ms;
}

void TileLayer::SetMemoryTiles(int count) {
  impl_->memory.setMaxCost(qMax(1, count));
}

void TileLayer::StartQueued() {
  Impl& d = *impl_;
  while (d.inFlight.size() < kMaxInFlight && !d.queue.empty()) {
    const TileKey key = d.queue.front();
    d.queue.pop_front();
    if (!d.network) {
      d.network = new QNetworkAccessManager(this);
      auto* cache = new QNetworkDiskCache(d.network);
      QString folder = d.cacheDir;
      if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                 QStringLiteral("/tiles");
      cache->setCacheDirectory(folder);
      cache->setMaximumCacheSize(kDiskCacheBytes);
      d.network->setCache(cache);
    }
    QNetworkRequest request(d.UrlOf(key));
    request.setHeader(QNetworkRequest::UserAgentHeader, UserAgent());
    // PreferCache: a tile on disk is used as it is, without asking the server
    // whether it changed, so a view seen before opens with no network at all.
    // The default (PreferNetwork) would do the same only while the server's
    // max-age lasts and then ask again for every tile; tiles change rarely,
    // and a stale one is better than a wait.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    request.setTransferTimeout(d.timeoutMs);
    QNetworkReply* reply = d.network->get(request);
    ++d.requestsSent;
    d.inFlight.insert(reply, key);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { Finished(reply); });
  }
}

void TileLayer::Finished(QNetworkReply* reply) {
  Impl& d = *impl_;
  const auto it = d.inFlight.find(reply);
  if (it == d.inFlight.end())
    return;
  const TileKey key = it.value();
  d.inFlight.erase(it);
  reply->deleteLater();

  bool stored = false;
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  // A template may name local files, which carry no status at all.
  const bool statusOk = !status.isValid() || status.toInt() == 200;
  if (reply->error() == QNetworkReply::NoError && statusOk) {
    QImage image;
    if (image.loadFromData(reply->readAll()) && !image.isNull()) {
      d.memory.insert(Packed(key), new QPixmap(QPixmap::fromImage(std::move(image))));
      stored = true;
    }
  }
  if (!stored)
    d.failed.insert(Packed(key)); // not asked again in this run
  StartQueued();
  if (stored)
    emit TileArrived();
}

} // namespace kx
