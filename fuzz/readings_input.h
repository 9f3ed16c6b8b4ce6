// What the fuzz targets over a readings database share: each input is written to a file of the process's
// own under the temporary folder (the readers take a path), with the program's messages kept quiet.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/file_io.h"
#include "core/frontend.h"
#include "support/quiet_frontend.h"

namespace zav::fuzz {

class ReadingsInput {
  public:
    explicit ReadingsInput(const std::string& target)
        : dir_(std::filesystem::temp_directory_path() / (target + "_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_);
    }

    // The input's bytes as the readings database "readings.pdb"; its path.
    std::filesystem::path Write(const std::uint8_t* data, std::size_t size) const {
        const std::filesystem::path readings = dir_ / "readings.pdb";
        WriteFileBytes(readings, std::string(reinterpret_cast<const char*>(data), size));
        return readings;
    }

  private:
    std::filesystem::path dir_;
    test::QuietFrontend frontend_;
    ScopedFrontend scoped_{frontend_};
};

}  // namespace zav::fuzz
