// A readings database of a whole town for the summary's benchmark, tests and pictures: `meters` version-3
// meter records over `routes` routes (as a unit brings them back: route records of kind 256), each route a
// block of streets of its own on a grid around 45.52 N, 122.68 W, the positions in millionths of a degree.
// The readings follow a fixed rule by the meter's number n (from 0): every 17th not read (Status 0), every
// 23rd skipped (ReadType 4), every 13th read above its range, every 31st with a tamper, every 150th without
// a position; the rest read by radio, with every 5th keyed and every 7th by probe. Header-only; the
// executables that include it link the zav module.
#pragma once

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "zav/zav.h"

namespace zav::test {

inline void WritePositionedReadings(const std::filesystem::path& path, std::int32_t meters, std::int32_t routes) {
    clsZAV db;
    db.SetVersion(kZAVCurrentVersion);
    if (db.CreateZAV(path, kContainerPDB, 1 + routes + meters) != 0)
        throw std::runtime_error("cannot create " + path.string());
    const std::int32_t perRoute = (meters + routes - 1) / routes;
    db.AddNew();
    db.SetItem("RecType", std::int16_t{kRecHeader});
    db.SetItem("RouteNbr", routes);
    db.SetItem("MeterType", std::int16_t{kZAVCurrentVersion});
    db.SetItem("PrvReading", meters);
    db.SetItem("ResponseText", std::string("UNIT 12"));
    db.WriteData();
    for (std::int32_t r = 1; r <= routes; ++r) {
        db.AddNew();
        db.SetItem("RecType", std::int16_t{kRecRouteReturned});
        db.SetItem("RouteNbr", r);
        db.SetItem("PrvReading", std::max(0, std::min(perRoute, meters - (r - 1) * perRoute)));
        db.SetItem("Initials", std::to_string(2000 + r));
        db.WriteData();
    }
    // Routes on a grid of blocks 0.012 degrees apart; a route's meters along six streets of its block.
    const std::int32_t columns = 8;
    for (std::int32_t n = 0; n < meters; ++n) {
        const std::int32_t route = n / perRoute, m = n % perRoute;
        const std::int32_t blockLat = 45520000 - (route / columns) * 12000;
        const std::int32_t blockLng = -122680000 + (route % columns) * 16000;
        const std::int32_t street = m % 6, house = m / 6;
        const std::int32_t houses = std::max<std::int32_t>(1, perRoute / 6);
        db.AddNew();
        db.SetItem("RecType", std::int16_t{kRecMeter});
        db.SetItem("RouteNbr", route + 1);
        db.SetItem("Sequence", 10 * (m + 1));
        db.SetItem("MeterTagNbr", 4100000 + n);
        db.SetItem("MeterType", std::int16_t{1});
        db.SetItem("Digits", std::int16_t{6});
        db.SetItem("PrvReading", 1000 + n % 500);
        db.SetItem("MinReading", 1000 + n % 500);
        db.SetItem("MaxReading", 1600 + n % 500);
        if (n % 150 != 0) {
            db.SetItem("Lat", blockLat - street * 1800 - (house * 37 % 300));
            db.SetItem("Lng", blockLng + house * 13000 / houses + (street % 2) * 250);
        }
        std::int16_t status = 1, readType = 1;
        std::int32_t reading = 1200 + n % 500;
        if (n % 17 == 0)
            status = 0, readType = 0, reading = 0;
        else if (n % 23 == 0)
            readType = 4, reading = 0;
        else if (n % 13 == 0)
            reading = 1700 + n % 500;
        else if (n % 7 == 0)
            readType = 3;
        else if (n % 5 == 0)
            readType = 2;
        db.SetItem("Status", status);
        db.SetItem("ReadType", readType);
        db.SetItem("CurReading", reading);
        if (status != 0) {
            const std::int32_t seconds = 7 * 3600 + 2 * n;
            db.SetItem("ReadingDate", 20260410 + seconds / 86400);
            db.SetItem("ReadingTime", seconds / 3600 % 24 * 10000 + seconds / 60 % 60 * 100 + seconds % 60);
        }
        if (n % 31 == 0) db.SetItem("TamperCount", std::int16_t{1});
        db.SetItem("ServiceAddress", std::to_string(100 + house * 2) + " STREET " + std::to_string(street + 1));
        db.SetItem("MeterSerialNbr", "W" + std::to_string(20000000 + n));
        db.WriteData();
    }
    db.CloseZAV();
}

}  // namespace zav::test
