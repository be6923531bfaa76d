// The tile layer against a small HTTP server the test runs on the loopback
// address: tiles arrive, the disk cache answers a second view, failures are
// given up once and never block other tiles, and no template means no traffic.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/Version.h"
#include "ui/TileLayer.h"

namespace kx {
namespace {

using test::TempDir;

// Longest time, in milliseconds, that each WaitFor polls its condition before it fails.
constexpr int kWaitMs = 5000;

// How the test server answers one request target. Silence counts the request but never writes a
// reply, so it stays open until the client gives up or disconnects.
enum class Answer { Tile, NotFound, PictureWithNotFound, ServerError, Silence, NotAnImage };

// The colour of the tile the server sends for a request target: a tile that
// lands under the wrong key shows the wrong colour.
QRgb ColourOf(const QByteArray& target) {
  // Three hashes with fixed, different seeds give the red, green and blue bytes. The same target
  // therefore always gets the same colour, and the server and the checks agree without sharing
  // state.
  return qRgb(int(qHash(target, 1) & 0xFF), int(qHash(target, 2) & 0xFF),
              int(qHash(target, 3) & 0xFF));
}

QByteArray PngOf(QRgb colour) {
  // A plain 256×256 PNG in one colour, which is the size HasTile requires.
  QImage image(256, 256, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// An HTTP/1.1 server on 127.0.0.1 that answers GET requests by the answer
// set for their target (a tile by default), counts requests per target and
// tracks how many are open at once.
class TileServer : public QObject {
public:
  // All connections waiting at the signal are accepted in one pass. Port 0 lets the system pick a
  // free port, which Base reads back.
  TileServer() {
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection())
        Accept(socket);
    });
    server_.listen(QHostAddress::LocalHost, 0);
  }

  bool Listening() const { return server_.isListening(); }
  QString Base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

  // Targets not set here get a normal tile. A delay applies to replies scheduled after it is set.
  void Set(const QByteArray& target, Answer answer) { answers_[target] = answer; }
  void SetDelay(int ms) { delayMs_ = ms; }

  int Hits(const QByteArray& target) const { return hits_.value(target); }
  int TotalHits() const {
    int total = 0;
    for (int n : hits_)
      total += n;
    return total;
  }
  // Requests received but not yet answered, including silent ones until their connection closes.
  int Open() const { return open_; }
  // Highest value Open ever reached, used to show how many requests the client had open at once.
  int MostOpen() const { return mostOpen_; }
  const QByteArray& LastUserAgent() const { return userAgent_; }

private:
  void Accept(QTcpSocket* socket) {
    // The byte buffer and the count of unanswered requests live on the heap, shared by both
    // lambdas of this socket. They are freed only when the socket disconnects.
    auto* buffer = new QByteArray;
    auto* pending = new int(0);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer, pending] {
      buffer->append(socket->readAll());
      // GET requests carry no body, so each blank line ends one request head. Several heads
      // arriving in one read are handled in order, and a partial head waits in the buffer for more
      // bytes.
      for (qsizetype end = buffer->indexOf("\r\n\r\n"); end >= 0;
           end = buffer->indexOf("\r\n\r\n")) {
        const QByteArray head = buffer->left(end);
        buffer->remove(0, end + 4);
        Request(socket, head, pending);
      }
    });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket, buffer, pending] {
      // Requests this connection left unanswered no longer count as open.
      open_ -= *pending; // requests the client gave up on
      delete buffer;
      delete pending;
      socket->deleteLater();
    });
  }

  void Request(QTcpSocket* socket, const QByteArray& head, int* pending) {
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    // For the line "GET /5/3/7.png HTTP/1.1" the target is "/5/3/7.png".
    const QByteArray target = requestLine.value(1);
    for (const QByteArray& line : lines)
      if (line.toLower().startsWith("user-agent:"))
        userAgent_ = line.mid(int(sizeof("user-agent:")) - 1).trimmed();
    ++hits_[target];
    ++*pending;
    mostOpen_ = std::max(mostOpen_, ++open_);
    const Answer answer = answers_.value(target, Answer::Tile);
    // A silent answer leaves the request counted in pending and open_.
    if (answer == Answer::Silence)
      return;
    // The delayed reply goes ahead only when the socket still exists and is connected. Otherwise
    // the disconnect handler has already removed the request from the open count, so the counters
    // are left as they are.
    QPointer<QTcpSocket> guard(socket);
    // Even a zero delay defers the reply to the event loop, so several requests can be open at
    // once.
    QTimer::singleShot(delayMs_, this, [this, guard, target, answer, pending] {
      if (!guard || guard->state() != QAbstractSocket::ConnectedState)
        return;
      --*pending;
      --open_;
      guard->write(Response(target, answer));
    });
  }

  // Every reply sets Content-Length and a one-day max-age, including error replies and picture
  // bodies sent with a 404 status.
  static QByteArray Response(const QByteArray& target, Answer answer) {
    QByteArray status = "200 OK";
    QByteArray type = "image/png";
    QByteArray body;
    switch (answer) {
    case Answer::Tile:
      body = PngOf(ColourOf(target));
      break;
    case Answer::NotAnImage:
      type = "text/plain";
      body = "this is not a picture";
      break;
    case Answer::NotFound:
      status = "404 Not Found";
      type = "text/plain";
      body = "no such tile";
      break;
    case Answer::PictureWithNotFound: // some servers draw a "no tile here" square
      status = "404 Not Found";
      body = PngOf(ColourOf(target));
      break;
    case Answer::ServerError:
      status = "500 Internal Server Error";
      type = "text/plain";
      body = "broken";
      break;
    case Answer::Silence:
      break;
    }
    return "HTTP/1.1 " + status + "\r\nContent-Type: " + type +
           "\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nCache-Control: max-age=86400\r\n\r\n" + body;
  }

  QTcpServer server_;
  QHash<QByteArray, Answer> answers_;
  QHash<QByteArray, int> hits_;
  QByteArray userAgent_;
  int delayMs_ = 0;
  int open_ = 0;
  int mostOpen_ = 0;
};

QByteArray Target(const TileKey& key) {
  // The server path for the template returned by TileLayerTest::Template; for key {5, 3, 7} it is
  // "/5/3/7.png".
  return QStringLiteral("/%1/%2/%3.png").arg(key.Z).arg(key.X).arg(key.Y).toLatin1();
}

bool WaitFor(const std::function<bool()>& done) {
  return QTest::qWaitFor(done, kWaitMs);
}

// The tile is here, 256 px square, and painted in the colour the server
// sent for `target`.
::testing::AssertionResult HasTile(const TileLayer& layer, const TileKey& key,
                                   const QByteArray& target) {
  // The colour is sampled at one inner pixel, with alpha dropped, before comparing it with the
  // colour the server used for the target.
  const QPixmap* pixmap = layer.Find(key);
  if (!pixmap)
    return ::testing::AssertionFailure() << "no tile for " << target.constData();
  if (pixmap->size() != QSize(256, 256))
    return ::testing::AssertionFailure()
           << "tile " << target.constData() << " is " << pixmap->width() << "x" << pixmap->height();
  const QRgb got = pixmap->toImage().pixel(100, 100);
  if (qRgb(qRed(got), qGreen(got), qBlue(got)) != ColourOf(target))
    return ::testing::AssertionFailure()
           << "tile " << target.constData() << " shows another tile's picture";
  return ::testing::AssertionSuccess();
}

class TileLayerTest : public ::testing::Test {
protected:
  // Every test needs the loopback server, so a failed listen stops the test before any layer is
  // built.
  void SetUp() override { ASSERT_TRUE(server.Listening()); }
  QString Template() const { return server.Base() + QStringLiteral("/{z}/{x}/{y}.png"); }
  // Each test gets its own temporary cache folder, so no tile comes from an earlier test's disk
  // cache.
  QString CacheDir() const { return QString::fromStdString(cache.path().string()); }

  TileServer server;
  TempDir cache;
};

// Keys whose x and y differ, so a template filled the wrong way round asks
// for other tiles.
const std::vector<TileKey> kThree = {{5, 3, 7}, {5, 4, 7}, {6, 10, 21}};

TEST_F(TileLayerTest, TilesArriveUnderTheirKeysFromEveryTemplateShape) {
  // Each case checks that the layer fills {z}, {x}, {y} (and {s}) wherever they appear. The case
  // gets its own cache folder, so an earlier case's tiles cannot answer from disk.
  struct Case {
    const char* name;
    const char* path;   // appended to the server's address
    const char* target; // what the server must see for {z}=5 {x}=3 {y}=7
  };
  const Case cases[] = {
      {"path", "/{z}/{x}/{y}.png", "/5/3/7.png"},
      {"subdomain placeholder", "/{s}/tiles/{z}/{x}/{y}.png", "/a/tiles/5/3/7.png"},
      {"query", "/tile?layer=1&y={y}&x={x}&z={z}", "/tile?layer=1&y=7&x=3&z=5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    TileLayer layer(server.Base() + QString::fromLatin1(c.path),
                    QString::fromStdString(folder.path().string()));
    EXPECT_TRUE(layer.Enabled());
    EXPECT_EQ(layer.Attribution(), QString::fromUtf8(kDefaultTileAttribution));
    int arrivals = 0;
    QObject::connect(&layer, &TileLayer::TileArrived, [&] { ++arrivals; });
    layer.Want(kThree);
    EXPECT_TRUE(WaitFor([&] { return arrivals >= int(kThree.size()); }));
    const QByteArray first = c.target;
    // Only the first key's target is spelled out per case. It must have been asked exactly once
    // and show its own colour.
    EXPECT_EQ(server.Hits(first), 1);
    EXPECT_TRUE(HasTile(layer, kThree[0], first));
    for (const TileKey& key : kThree) {
      EXPECT_NE(layer.Find(key), nullptr);
    }
  }
}

// With six tiles and replies delayed 400 ms, the layer holds two requests open together and never
// more. Each tile is still fetched exactly once.
TEST_F(TileLayerTest, NeverMoreThanTwoRequestsAtOnce) {
  server.SetDelay(400); // long enough for both slots to be taken at once
  std::vector<TileKey> keys;
  for (int x = 0; x < 6; ++x)
    keys.push_back({4, x, 9});
  TileLayer layer(Template(), CacheDir());
  layer.Want(keys);
  EXPECT_TRUE(WaitFor([&] {
    for (const TileKey& key : keys)
      if (!layer.Find(key))
        return false;
    return true;
  }));
  for (const TileKey& key : keys) {
    EXPECT_TRUE(HasTile(layer, key, Target(key)));
    EXPECT_EQ(server.Hits(Target(key)), 1);
  }
  EXPECT_EQ(server.MostOpen(), 2);
}

// A later Want replaces the wanted set. The two requests already in flight still land and are
// kept, while the four queued ones are never sent.
TEST_F(TileLayerTest, AViewThatMovesOnDropsTheTilesItNoLongerShows) {
  server.SetDelay(200);
  std::vector<TileKey> before;
  for (int x = 0; x < 6; ++x)
    before.push_back({4, x, 3});
  const TileKey now{4, 9, 9};
  TileLayer layer(Template(), CacheDir());
  layer.Want(before);
  layer.Want({now});
  EXPECT_TRUE(WaitFor([&] { return layer.Find(now) && layer.InFlight() == 0; }));
  // Gives any stray request time to reach the server before hits are counted.
  QTest::qWait(100);
  // The first two were on their way and still land; the rest were dropped.
  for (size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(server.Hits(Target(before[i])), i < 2 ? 1 : 0);
    EXPECT_EQ(layer.Find(before[i]) != nullptr, i < 2);
  }
}

TEST_F(TileLayerTest, ASecondLayerOverTheSameCacheAsksTheServerNothing) {
  {
    TileLayer first(Template(), CacheDir());
    first.Want(kThree);
    ASSERT_TRUE(WaitFor(
        [&] { return first.Find(kThree[0]) && first.Find(kThree[1]) && first.Find(kThree[2]); }));
  }
  // Hits so far, against which the second layer's traffic is measured.
  const int before = server.TotalHits();
  TileLayer second(Template(), CacheDir());
  second.Want(kThree);
  EXPECT_TRUE(WaitFor(
      [&] { return second.Find(kThree[0]) && second.Find(kThree[1]) && second.Find(kThree[2]); }));
  for (const TileKey& key : kThree) {
    EXPECT_TRUE(HasTile(second, key, Target(key)));
  }
  // The second layer loaded every tile from the shared cache folder without asking the server.
  EXPECT_EQ(server.TotalHits(), before);
}

// With room for one tile in memory, loading b evicts a. Asking for a again finds it on disk, so
// the server still saw only one request for it.
TEST_F(TileLayerTest, ATileDroppedFromMemoryComesBackFromDisk) {
  TileLayer layer(Template(), CacheDir());
  layer.SetMemoryTiles(1);
  const TileKey a{7, 1, 2};
  const TileKey b{7, 2, 1};
  layer.Want({a});
  ASSERT_TRUE(WaitFor([&] { return layer.Find(a) != nullptr; }));
  layer.Want({b});
  ASSERT_TRUE(WaitFor([&] { return layer.Find(b) != nullptr; }));
  EXPECT_EQ(layer.Find(a), nullptr);
  layer.Want({a, b});
  EXPECT_TRUE(WaitFor([&] { return layer.Find(a) != nullptr; }));
  EXPECT_TRUE(HasTile(layer, a, Target(a)));
  EXPECT_EQ(server.Hits(Target(a)), 1);
}

// For each kind of failure a fresh server answers two tiles badly. The layer must free the slot
// after each failure, keep neither picture, and never ask for either tile again while other tiles
// keep coming.
TEST_F(TileLayerTest, AFailedTileIsGivenUpOnceAndOthersStillCome) {
  struct Case {
    const char* name;
    Answer answer;
  };
  const Case cases[] = {
      {"404", Answer::NotFound},          {"404 with a picture", Answer::PictureWithNotFound},
      {"500", Answer::ServerError},       {"not an image", Answer::NotAnImage},
      {"never answers", Answer::Silence},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TileServer local;
    ASSERT_TRUE(local.Listening());
    TempDir folder;
    // Both bad tiles are asked for first, so they hold both slots: the good
    // ones come only if a failure frees its slot.
    const TileKey bad1{9, 100, 200};
    const TileKey bad2{9, 101, 200};
    const TileKey good1{9, 100, 201};
    const TileKey good2{9, 101, 201};
    const TileKey good3{9, 102, 201};
    local.Set(Target(bad1), c.answer);
    local.Set(Target(bad2), c.answer);
    TileLayer layer(local.Base() + QStringLiteral("/{z}/{x}/{y}.png"),
                    QString::fromStdString(folder.path().string()));
    // A half-second timeout turns a silent request into a failure well inside kWaitMs.
    layer.SetTimeout(500);
    layer.Want({bad1, bad2, good1, good2});
    EXPECT_TRUE(
        WaitFor([&] { return layer.Find(good1) && layer.Find(good2) && layer.InFlight() == 0; }));
    EXPECT_EQ(layer.Find(bad1), nullptr);
    EXPECT_EQ(layer.Find(bad2), nullptr);

    // Repeating the bad keys must not resend them. good3 arriving shows the queue is still moving.
    layer.Want({bad1, bad2, good1, good2, good3});
    EXPECT_TRUE(WaitFor([&] { return layer.Find(good3) != nullptr; }));
    QTest::qWait(100);
    EXPECT_EQ(layer.Find(bad1), nullptr);
    EXPECT_EQ(local.Hits(Target(bad1)), 1);
    EXPECT_EQ(local.Hits(Target(bad2)), 1);
    EXPECT_EQ(local.Hits(Target(good1)), 1);
    EXPECT_TRUE(HasTile(layer, good3, Target(good3)));
  }
}

TEST_F(TileLayerTest, NoTemplateMeansNoTraffic) {
  // Empty and whitespace-only templates both disable the layer. It then sends nothing and creates
  // no network manager.
  for (const char* text : {"", "   ", "\t\n"}) {
    SCOPED_TRACE(text);
    TileLayer layer(QString::fromLatin1(text), CacheDir());
    EXPECT_FALSE(layer.Enabled());
    EXPECT_TRUE(layer.Attribution().isEmpty());
    layer.Want(kThree);
    QTest::qWait(100);
    EXPECT_EQ(layer.Find(kThree[0]), nullptr);
    EXPECT_EQ(layer.RequestsSent(), 0);
    EXPECT_TRUE(layer.findChildren<QNetworkAccessManager*>().isEmpty());
  }
  EXPECT_EQ(server.TotalHits(), 0);
}

TEST_F(TileLayerTest, RequestsNameTheProgramAndItsVersion) {
  TileLayer layer(Template(), CacheDir());
  layer.Want({kThree[0]});
  ASSERT_TRUE(WaitFor([&] { return layer.Find(kThree[0]) != nullptr; }));
  // The User-Agent is the program name followed by the version's major, minor and patch numbers.
  const QByteArray expected = QStringLiteral("kxroute-editor/%1.%2.%3")
                                  .arg(kVersionMajor)
                                  .arg(kVersionMinor)
                                  .arg(kVersionPatch)
                                  .toLatin1();
  EXPECT_EQ(server.LastUserAgent().toStdString(), expected.toStdString());
}

// Both requests are held open by silent answers. Destroying the layer must close its connections,
// which the server sees as disconnects that bring Open back to 0.
TEST_F(TileLayerTest, ALayerGoingAwayCutsOffItsRequests) {
  const TileKey a{3, 1, 2};
  const TileKey b{3, 2, 1};
  server.Set(Target(a), Answer::Silence);
  server.Set(Target(b), Answer::Silence);
  auto layer = std::make_unique<TileLayer>(Template(), CacheDir());
  layer->Want({a, b});
  ASSERT_TRUE(WaitFor([&] { return server.Open() == 2; }));
  layer.reset();
  EXPECT_TRUE(WaitFor([&] { return server.Open() == 0; }));
}

TEST(TileTemplateChoice, TheEnvironmentOverridesTheSettingsEvenWhenEmpty) {
  // The variable's previous state is saved and restored at the end, so the cases do not leak into
  // other tests.
  const bool wasSet = qEnvironmentVariableIsSet("KX_MAP_TILES");
  const QByteArray saved = qgetenv("KX_MAP_TILES");
  struct Case {
    const char* name;
    const char* env; // null: unset
    const char* expected;
  };
  const Case cases[] = {
      {"unset", nullptr, "http://settings/{z}/{x}/{y}.png"},
      {"empty", "", ""},
      {"other server", "http://127.0.0.1:1/{z}/{x}/{y}", "http://127.0.0.1:1/{z}/{x}/{y}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.env) {
      qputenv("KX_MAP_TILES", c.env);
    } else {
      qunsetenv("KX_MAP_TILES");
    }
    EXPECT_EQ(EffectiveTileTemplate(QStringLiteral("http://settings/{z}/{x}/{y}.png")),
              QString::fromLatin1(c.expected));
  }
  if (wasSet) {
    qputenv("KX_MAP_TILES", saved);
  } else {
    qunsetenv("KX_MAP_TILES");
  }
}

} // namespace
} // namespace kx
