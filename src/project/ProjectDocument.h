#pragma once

// The project document: one XML tree holding every route of a project.
// Values are the texts of child elements; routes, stations and announcements
// are positional lists in which only element children count.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "text/Translation.h"

namespace kx {

inline constexpr const char* kProjectVersion = "KXRouteProjectFile 1.0";
// The names the program gives new routes and stations, in the session's
// language like every text the user sees; nothing compares them afterwards.
inline constexpr const char* kNewRouteName = KX_TEXT("kx::Core", "Маршрут без имени");
inline constexpr const char* kNewStationName = KX_TEXT("kx::Core", "Остановка без названия");
inline constexpr const char* kCopyPrefix = KX_TEXT("kx::Core", "Копия ");

// Element names of the document.
namespace tag {
inline constexpr const char* Project = "Project";
inline constexpr const char* Version = "Version";
inline constexpr const char* Route = "Route";
inline constexpr const char* Name = "Name";
inline constexpr const char* Type = "Type";
inline constexpr const char* NumRoute = "NumRoute";
inline constexpr const char* RouteControl = "RouteControl";
inline constexpr const char* SharedFiles = "SharedFiles";
inline constexpr const char* StationsForward = "StationsForward";
inline constexpr const char* StationsReverse = "StationsReverse";
inline constexpr const char* Station = "Station";
inline constexpr const char* StationType = "StationType";
inline constexpr const char* Coordinate = "Coordinate";
inline constexpr const char* Latitude = "Latitude";
inline constexpr const char* Longitude = "Longitude";
inline constexpr const char* Radius = "Radius";
inline constexpr const char* Azimut = "Azimut";
inline constexpr const char* DeltaAzimut = "DeltaAzimut";
inline constexpr const char* Files = "Files";
inline constexpr const char* File = "File";
inline constexpr const char* FileName = "FileName";
inline constexpr const char* PlayOn = "PlayOn";
inline constexpr const char* DelayStart = "DelayStart";
inline constexpr const char* DelayLen = "DelayLen";
inline constexpr const char* SharedFileIdx = "SharedFileIdx";
inline constexpr const char* SharedFileType = "SharedFileType";
inline constexpr const char* InNum = "InNum";
inline constexpr const char* InState = "InState";
} // namespace tag

// --- Look-ups -------------------------------------------------------------

// First child element of that name; an empty node when there is none.
pugi::xml_node FindChild(pugi::xml_node parent, const char* name);

// First child element of that name, appended empty as the last child when
// missing. Used for the containers readers may complete (directions,
// Coordinate, Files, SharedFiles) and for Type and RouteControl.
pugi::xml_node ObtainChild(pugi::xml_node parent, const char* name);

// Text of the named child element; empty when the element or its text is missing.
std::string_view ChildText(pugi::xml_node parent, const char* name);

// Replaces the whole text content of an element. Empty text leaves the
// element without a text node, so it is written as <X /> and reads back the same.
void SetElementText(pugi::xml_node element, std::string_view text);

// Positional lists: only element children count, whatever their tag.
std::size_t ElementCount(pugi::xml_node parent);
pugi::xml_node ElementAt(pugi::xml_node parent, std::size_t index);

// The document's root element (the project); empty for an empty document.
pugi::xml_node ProjectRoot(const pugi::xml_document& document);

// --- New objects ----------------------------------------------------------

// Makes `document` a new, empty project: the root Project with its Version.
void InitNewProject(pugi::xml_document& document);

// Appends a new station (Name and StationType only) to a direction element.
pugi::xml_node NewStationElement(pugi::xml_node direction);

// Appends a new route to the project root.
pugi::xml_node AppendNewRoute(pugi::xml_node root);

// Appends a deep copy of `route` to the project root, named "Копия " + name.
pugi::xml_node AppendRouteCopy(pugi::xml_node root, pugi::xml_node route);

// --- Files ----------------------------------------------------------------

enum class LoadStatus { Ok, NotFound, Malformed };

// The largest project file we open. A document in memory takes several times
// its file's size; the largest real projects are near 80 MB.
inline constexpr std::uintmax_t kMaxProjectFileBytes = std::uintmax_t{512} << 20;

// Reads a project file. A file over `maxBytes` is refused before it is read.
// On failure `document` is left untouched.
LoadStatus LoadDocumentFile(const std::string& path, pugi::xml_document& document,
                            std::uintmax_t maxBytes = kMaxProjectFileBytes);

// Parses project bytes held in memory (as a file read would).
bool ParseDocument(std::string_view bytes, pugi::xml_document& document);

// The bytes a project file holds: UTF-8 declaration, four-space indentation.
std::string SerializeDocument(const pugi::xml_document& document);

// Writes a project file atomically: a temporary file beside the target is
// written, flushed to the disk and renamed over it. On failure the old file
// is untouched and the system's message is returned; on success, empty text.
// Temporaries of the same target that a killed save left before this program
// started are removed first.
std::string SaveDocumentFile(const pugi::xml_document& document, const std::string& path);

} // namespace kx
