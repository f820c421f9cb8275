/*
 * Reads a table through the engine's capped file reader and turns its failures into CsvError, so
 * callers meet one error type for reading and parsing alike.
 */
#include "game/data/CsvFile.h"

#include "engine/core/RegularFile.h"
#include "game/data/CsvError.h"
#include "game/data/CsvUtil.h"

namespace Tallowgate {

namespace {

std::string Cap()
{
    return "a table holds at most " + std::to_string(CsvUtil::k_MaxTableBytes) + " bytes";
}

// What the file is, in a table's words: the game's loader shows these to whoever broke the table.
std::string RefusalOf(const engine::RegularFileError& error)
{
    using Fault = engine::RegularFileError::Fault;
    // Each phrase continues the sentence after the path in Read, hence the leading verb or
    // bracket.
    switch (error.Cause()) {
    case Fault::Fifo:
        return "is a named pipe, not a regular file";
    case Fault::TooLarge:
        return "is " + std::to_string(error.Size()) + " bytes long; " + Cap();
    case Fault::GrewPastCap:
        return "grew past the cap while it was read; " + Cap();
    // Read handles Missing before it asks for a phrase, so in practice this serves Unreadable.
    case Fault::Missing:
    case Fault::Unreadable:
        return "(" + error.Reason() + ")";
    default:
        return "is " + std::string(error.Kind()) + ", not a regular file";
    }
}

}  // namespace

std::string CsvFile::Read(const std::filesystem::path& path)
{
    try {
        return engine::ReadRegularFile(path, CsvUtil::k_MaxTableBytes);
    } catch (const engine::RegularFileError& error) {
        if (error.Cause() == engine::RegularFileError::Fault::Missing) {
            throw CsvError({.Message = k_CannotRead});
        }
        // A 9000000-byte file gives "cannot read the table file: <path> is 9000000 bytes long; a
        // table holds at most 8388608 bytes".
        throw CsvError({.Message = std::string(k_CannotRead) + ": " + path.string() + " " + RefusalOf(error)});
    }
}

}  // namespace Tallowgate
