#pragma once

// Result codes of the export worker, the wizard's texts for them, and the
// status lines the worker shows on the progress page. The texts are marked
// for the catalogue; Tr() gives them in the session's language where shown.

#include <array>

#include "text/Translation.h"

namespace kx {

inline constexpr int kExportOk = 0;
inline constexpr int kExportCreateFailed = 1; // a file or folder could not be created, or a copy failed
inline constexpr int kExportWriteFailed = 2;  // a write fell short, or a source could not be opened
inline constexpr int kExportProjectError = 3; // the project cannot be written, or anything unexpected
// Not the worker's own: the export ended well, but the disk does not read
// back as it was written.
inline constexpr int kExportVerifyFailed = 4;

// Indexed by result code.
inline constexpr std::array<const char*, 5> ExportErrorMessages = {
    "OK",
    KX_TEXT("kx::Core", "Не удалось создать файл в каталоге назначения."),
    KX_TEXT("kx::Core", "Не удалось записать в файл в каталоге назначения."),
    KX_TEXT("kx::Core", "Ошибка в файле проекта."),
    KX_TEXT("kx::Core", "Проверка после записи не пройдена: диск не совпадает с проектом."),
};

// The text for any code; unknown codes read as a project error.
inline const char* ExportErrorMessage(int code) {
  if (code < 0 || code >= static_cast<int>(ExportErrorMessages.size()))
    code = kExportProjectError;
  return ExportErrorMessages[static_cast<std::size_t>(code)];
}

inline constexpr const char* kStatusCreatingList = KX_TEXT("kx::Core", "Создание списка маршрутов");
inline constexpr const char* kStatusCreatingRoute = KX_TEXT("kx::Core", "Создание файла маршрута ");
inline constexpr const char* kStatusCopying = KX_TEXT("kx::Core", "Копирование файла ");
inline constexpr const char* kStatusDone = KX_TEXT("kx::Core", "Экспорт завершен");
inline constexpr const char* kStatusFailed = KX_TEXT("kx::Core", "Экспорт завершен с ошибкой");
// After an export, while the disk is read back, and its end.
inline constexpr const char* kStatusVerifying = KX_TEXT("kx::Core", "Проверка записанного");
inline constexpr const char* kStatusVerified =
    KX_TEXT("kx::Core", "Экспорт завершен, записанное проверено");
inline constexpr const char* kStatusVerifyFailed =
    KX_TEXT("kx::Core", "Проверка записанного не пройдена");

} // namespace kx
