// The entry point of the PDF module (zavdepot-pdf.so): a new PDF surface, owned by the caller (delete it
// when done). The document is drawn in memory; when it ends, its bytes are handed to `deliver` with
// `context` (the caller writes them to the file, checking every write; an exception it throws ends the
// report as failed).
#pragma once

#include <cstddef>

namespace zav {
class Surface;
}

inline constexpr const char* kPdfModuleName = "zavdepot-pdf.so";
inline constexpr const char* kPdfModuleEntry = "zavdepot_create_pdf_document";
using PdfDeliverFn = void (*)(void* context, const char* bytes, std::size_t size);
using CreatePdfSurfaceFn = zav::Surface* (*)(PdfDeliverFn deliver, void* context);
