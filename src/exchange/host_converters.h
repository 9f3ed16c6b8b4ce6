// The converters of the host file formats, called by the route driver for map types 3 (MVRS) and 4
// (E5000) and by the reading driver for reading maps of those types. The host file formats themselves
// (record types, layouts, files) are the hostformats module's.
#pragma once

#include <cstdint>

namespace zav {

class clsExchange;
class RouteRun;

// An MVRS or E5000 download file (RouteSource) into a route database (RouteDestination), on the run
// the route driver prepared. True when the database was written without problems; the database stays
// open in the run for the driver. THROWS RuntimeError when the database cannot be written.
bool ConvertRouteMVRS(clsExchange& ex, RouteRun& run);
bool ConvertRouteE5K(clsExchange& ex, RouteRun& run);

// The readings database (ReadingSource, read with schema `fileVersion`) into an MVRS or E5000 upload
// file (ReadingDestination). True when the whole database was converted and every value fitted its field.
bool ConvertReadingMVRS(clsExchange& ex, std::int32_t fileVersion);
bool ConvertReadingE5K(clsExchange& ex, std::int32_t fileVersion);

}  // namespace zav
