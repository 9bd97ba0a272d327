// The executable's definitions of the functions it calls in SQLite (the local
// settings), libzip (XPS packages, settings archives) and libdeflate (the
// parts of packages it writes). Each loads its library on its first call and
// goes on to the library's own function from then on, so a road that calls
// none of them (lumetra extension) starts without these libraries and the
// ones they load (libcrypto and libbz2 for libzip). A library that cannot be
// loaded throws std::runtime_error from the call that needed it.
//
// The definitions take the place of the libraries' at link time: the linker
// finds no call left for them and --as-needed leaves them out. The
// declarations of the libraries' headers check each definition's type.

#include <libdeflate.h>
#include <sqlite3.h>
#include <zip.h>

#include "Platform/Process/Module.h"

namespace {

// The library's function `name`, of the type of the declaration in its header.
template <typename Function> Function Real(const char* soname, const char* name)
{
    return reinterpret_cast<Function>(Platform::Process::LoadLibrarySymbol(soname, name));
}

} // namespace

// Defines `name` with the parameters `parameters` to call the library's own
// `name` with `arguments`; the pointer is looked up once.
#define LUMETRA_FORWARD(soname, result, name, parameters, arguments)                                         \
    extern "C" result name parameters                                                                        \
    {                                                                                                        \
        static const auto real = Real<decltype(&::name)>(soname, #name);                                     \
        return real arguments;                                                                               \
    }

#define SQLITE(result, name, parameters, arguments)                                                          \
    LUMETRA_FORWARD(LUMETRA_SQLITE3_SONAME, result, name, parameters, arguments)
#define ZIP(result, name, parameters, arguments)                                                             \
    LUMETRA_FORWARD(LUMETRA_LIBZIP_SONAME, result, name, parameters, arguments)
#define DEFLATE(result, name, parameters, arguments)                                                         \
    LUMETRA_FORWARD(LUMETRA_LIBDEFLATE_SONAME, result, name, parameters, arguments)

// clang-format off
SQLITE(int, sqlite3_bind_double, (sqlite3_stmt* s, int i, double v), (s, i, v))
SQLITE(int, sqlite3_bind_int, (sqlite3_stmt* s, int i, int v), (s, i, v))
SQLITE(int, sqlite3_bind_int64, (sqlite3_stmt* s, int i, sqlite3_int64 v), (s, i, v))
SQLITE(int, sqlite3_bind_text64,
       (sqlite3_stmt* s, int i, const char* text, sqlite3_uint64 n, void (*free)(void*), unsigned char encoding),
       (s, i, text, n, free, encoding))
SQLITE(int, sqlite3_busy_timeout, (sqlite3* db, int ms), (db, ms))
SQLITE(int, sqlite3_changes, (sqlite3* db), (db))
SQLITE(int, sqlite3_close_v2, (sqlite3* db), (db))
SQLITE(int, sqlite3_column_bytes, (sqlite3_stmt* s, int column), (s, column))
SQLITE(double, sqlite3_column_double, (sqlite3_stmt* s, int column), (s, column))
SQLITE(int, sqlite3_column_int, (sqlite3_stmt* s, int column), (s, column))
SQLITE(sqlite3_int64, sqlite3_column_int64, (sqlite3_stmt* s, int column), (s, column))
SQLITE(const unsigned char*, sqlite3_column_text, (sqlite3_stmt* s, int column), (s, column))
SQLITE(int, sqlite3_column_type, (sqlite3_stmt* s, int column), (s, column))
SQLITE(int, sqlite3_db_readonly, (sqlite3* db, const char* name), (db, name))
SQLITE(const char*, sqlite3_errmsg, (sqlite3* db), (db))
SQLITE(const char*, sqlite3_errstr, (int code), (code))
SQLITE(int, sqlite3_extended_result_codes, (sqlite3* db, int on), (db, on))
SQLITE(int, sqlite3_finalize, (sqlite3_stmt* s), (s))
SQLITE(int, sqlite3_open_v2, (const char* file, sqlite3** db, int flags, const char* vfs), (file, db, flags, vfs))
SQLITE(int, sqlite3_prepare_v2, (sqlite3* db, const char* sql, int n, sqlite3_stmt** s, const char** tail),
       (db, sql, n, s, tail))
SQLITE(int, sqlite3_reset, (sqlite3_stmt* s), (s))
SQLITE(int, sqlite3_step, (sqlite3_stmt* s), (s))

ZIP(int, zip_close, (zip_t* _Nonnull archive), (archive))
ZIP(void, zip_discard, (zip_t* _Nonnull archive), (archive))
ZIP(int, zip_error_code_zip, (const zip_error_t* _Nonnull error), (error))
ZIP(void, zip_error_fini, (zip_error_t* _Nonnull error), (error))
ZIP(void, zip_error_init, (zip_error_t* _Nonnull error), (error))
ZIP(void, zip_error_set, (zip_error_t* _Nullable error, int ze, int se), (error, ze, se))
ZIP(const char* _Nonnull, zip_error_strerror, (zip_error_t* _Nonnull error), (error))
ZIP(zip_int64_t, zip_error_to_data, (const zip_error_t* _Nonnull error, void* _Nonnull data, zip_uint64_t n),
    (error, data, n))
ZIP(int, zip_fclose, (zip_file_t* _Nonnull file), (file))
ZIP(int, zip_file_replace, (zip_t* _Nonnull archive, zip_uint64_t index, zip_source_t* _Nonnull source,
                            zip_flags_t flags), (archive, index, source, flags))
ZIP(const char* _Nonnull, zip_file_strerror, (zip_file_t* _Nonnull file), (file))
ZIP(zip_file_t* _Nullable, zip_fopen_index, (zip_t* _Nonnull archive, zip_uint64_t index, zip_flags_t flags),
    (archive, index, flags))
ZIP(zip_int64_t, zip_fread, (zip_file_t* _Nonnull file, void* _Nonnull buffer, zip_uint64_t n), (file, buffer, n))
ZIP(zip_error_t* _Nonnull, zip_get_error, (zip_t* _Nonnull archive), (archive))
ZIP(const char* _Nullable, zip_get_name, (zip_t* _Nonnull archive, zip_uint64_t index, zip_flags_t flags),
    (archive, index, flags))
ZIP(zip_int64_t, zip_get_num_entries, (zip_t* _Nonnull archive, zip_flags_t flags), (archive, flags))
ZIP(zip_t* _Nullable, zip_open_from_source, (zip_source_t* _Nonnull source, int flags,
                                             zip_error_t* _Nullable error), (source, flags, error))
ZIP(zip_source_t* _Nullable, zip_source_buffer_create, (const void* _Nullable data, zip_uint64_t n, int free,
                                                        zip_error_t* _Nullable error), (data, n, free, error))
ZIP(int, zip_source_close, (zip_source_t* _Nonnull source), (source))
ZIP(void, zip_source_free, (zip_source_t* _Nullable source), (source))
ZIP(zip_source_t* _Nullable, zip_source_function_create, (zip_source_callback _Nonnull callback,
                                                          void* _Nullable data, zip_error_t* _Nullable error),
    (callback, data, error))
ZIP(void, zip_source_keep, (zip_source_t* _Nonnull source), (source))
ZIP(int, zip_source_open, (zip_source_t* _Nonnull source), (source))
ZIP(zip_int64_t, zip_source_read, (zip_source_t* _Nonnull source, void* _Nonnull buffer, zip_uint64_t n),
    (source, buffer, n))
ZIP(zip_int64_t, zip_source_seek_compute_offset, (zip_uint64_t offset, zip_uint64_t length, void* _Nonnull data,
                                                  zip_uint64_t n, zip_error_t* _Nullable error),
    (offset, length, data, n, error))
ZIP(int, zip_stat_index, (zip_t* _Nonnull archive, zip_uint64_t index, zip_flags_t flags, zip_stat_t* _Nonnull stat),
    (archive, index, flags, stat))
ZIP(void, zip_stat_init, (zip_stat_t* _Nonnull stat), (stat))
ZIP(const char* _Nonnull, zip_strerror, (zip_t* _Nonnull archive), (archive))

DEFLATE(struct libdeflate_compressor* LIBDEFLATEAPI, libdeflate_alloc_compressor, (int level), (level))
DEFLATE(struct libdeflate_decompressor* LIBDEFLATEAPI, libdeflate_alloc_decompressor, (void), ())
DEFLATE(uint32_t LIBDEFLATEAPI, libdeflate_crc32, (uint32_t crc, const void* buffer, size_t n), (crc, buffer, n))
DEFLATE(size_t LIBDEFLATEAPI, libdeflate_deflate_compress, (struct libdeflate_compressor* compressor,
                                                           const void* in, size_t inBytes, void* out,
                                                           size_t outBytes), (compressor, in, inBytes, out, outBytes))
DEFLATE(size_t LIBDEFLATEAPI, libdeflate_deflate_compress_bound, (struct libdeflate_compressor* compressor,
                                                                 size_t inBytes), (compressor, inBytes))
DEFLATE(enum libdeflate_result LIBDEFLATEAPI, libdeflate_deflate_decompress,
        (struct libdeflate_decompressor* decompressor, const void* in, size_t inBytes, void* out, size_t outBytes,
         size_t* actual), (decompressor, in, inBytes, out, outBytes, actual))
DEFLATE(void LIBDEFLATEAPI, libdeflate_free_compressor, (struct libdeflate_compressor* compressor), (compressor))
DEFLATE(void LIBDEFLATEAPI, libdeflate_free_decompressor, (struct libdeflate_decompressor* decompressor),
        (decompressor))
// clang-format on
