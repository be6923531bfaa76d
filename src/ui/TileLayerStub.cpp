// A stand-in for the tile layer until its implementation lands: it never
// draws or requests anything.
#include "ui/TileLayer.h"

namespace kx {

struct TileLayer::Impl {};

TileLayer::TileLayer(QString, QString, QObject* parent) : QObject(parent) {}
TileLayer::~TileLayer() = default;
bool TileLayer::Enabled() const { return false; }
QString TileLayer::Attribution() const { return {}; }
void TileLayer::Want(const std::vector<TileKey>&) {}
const QPixmap* TileLayer::Find(const TileKey&) const { return nullptr; }
int TileLayer::RequestsSent() const { return 0; }

} // namespace kx
