/*
 * Maps error numbers to their descriptions and errno values from file calls to those numbers, and
 * builds the RuntimeError raised for them. FileError chains ErrorNumberFromErrno into the
 * one-argument RuntimeError constructor, which takes its text from ErrorDescription. A failed open
 * with ENOENT therefore becomes error 53, "File not found".
 */
#include "core/errors.h"

#include <cerrno>

namespace zav {

std::string ErrorDescription(int number) {
    switch (number) {
        case kErrInvalidCall:
            return "Invalid procedure call or argument";
        case kErrOverflow:
            return "Overflow";
        case kErrSubscript:
            return "Subscript out of range";
        case kErrTypeMismatch:
            return "Type mismatch";
        case kErrBadFileName:
            return "Bad file name or number";
        case kErrFileNotFound:
            return "File not found";
        case kErrFileAlreadyOpen:
            return "File already open";
        case kErrDeviceIO:
            return "Device I/O error";
        case kErrFileExists:
            return "File already exists";
        case kErrDiskFull:
            return "Disk full";
        case kErrInputPastEnd:
            return "Input past end of file";
        case kErrPermissionDenied:
            return "Permission denied";
        case kErrPathFileAccess:
            return "Path/File access error";
        case kErrPathNotFound:
            return "Path not found";
        case kErrDuplicateKey:
            return "This key is already associated with an element of this collection";
        // Any number not listed, such as 0 or a negative one, gets this generic text.
        default:
            return "Application-defined or object-defined error";
    }
}

// Delegates, so what() and Description() hold the same text.
RuntimeError::RuntimeError(int number) : RuntimeError(number, ErrorDescription(number)) {}

RuntimeError::RuntimeError(int number, const std::string& description)
    : std::runtime_error(description), number_(number), description_(description) {}

int ErrorNumberFromErrno(int err) {
    switch (err) {
        case ENOENT:
            return kErrFileNotFound;
        case ENOTDIR:
            return kErrPathNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
            return kErrPermissionDenied;
        case EEXIST:
            return kErrFileExists;
        case ENOSPC:
        case EDQUOT:
            return kErrDiskFull;
        case EISDIR:
        case ENAMETOOLONG:
            return kErrPathFileAccess;
        case EMFILE:
        case ENFILE:
            return kErrFileAlreadyOpen;
        // Any errno not listed, such as EIO or EINVAL, is reported as Device I/O error (57).
        default:
            return kErrDeviceIO;
    }
}

std::string ErrorLine(const std::string& description) {
    // Adds the prefix only once: ErrorLine("Error: x") returns it unchanged, so wrapping twice
    // never gives "Error: Error: x".
    return description.starts_with("Error: ") ? description : "Error: " + description;
}

RuntimeError FileError(int err) { return RuntimeError(ErrorNumberFromErrno(err)); }

}  // namespace zav
