// libcurl and the dozen libraries it brings in (for protocols, name lookups and logins that the program never uses) are
// opened on the first request rather than when the program starts. Each function here stands in for libcurl's own of
// the same name.

#include "Core/Http/CurlLibrary.h"

#include "Core/Http/HttpTypes.h"

#include <curl/curl.h>

#include <cstdarg>

namespace ViviruZI::inline Core {

const LazyLibrary CurlLibrary{"libcurl.so.4", "HTTP library",
                              [](const std::string& message) { throw HttpError(HttpFailure::NoAnswer, message); }};

} // namespace ViviruZI::inline Core

using ViviruZI::CurlLibrary;

NUVARO_STAND_IN CURLcode curl_global_init(long a)
{
    return NUVARO_REAL(CurlLibrary, curl_global_init)(a);
}

NUVARO_STAND_IN void curl_free(void* a)
{
    NUVARO_REAL(CurlLibrary, curl_free)(a);
}

NUVARO_STAND_IN curl_slist* curl_slist_append(curl_slist* a, const char* b)
{
    return NUVARO_REAL(CurlLibrary, curl_slist_append)(a, b);
}

NUVARO_STAND_IN void curl_slist_free_all(curl_slist* a)
{
    NUVARO_REAL(CurlLibrary, curl_slist_free_all)(a);
}

// The easy interface

NUVARO_STAND_IN CURL* curl_easy_init()
{
    return NUVARO_REAL(CurlLibrary, curl_easy_init)();
}

NUVARO_STAND_IN void curl_easy_cleanup(CURL* a)
{
    NUVARO_REAL(CurlLibrary, curl_easy_cleanup)(a);
}

NUVARO_STAND_IN const char* curl_easy_strerror(CURLcode a)
{
    return NUVARO_REAL(CurlLibrary, curl_easy_strerror)(a);
}

// The last named parameter of libcurl's variadic calls is an enumeration, which arrives as an int; libcurl reads its
// own arguments in the same way.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wvarargs"

/// An option's number tells the type of its value, which is passed on as that type.
NUVARO_STAND_IN CURLcode(curl_easy_setopt)(CURL* handle, CURLoption option, ...)
{
    const auto real = NUVARO_REAL(CurlLibrary, curl_easy_setopt);
    std::va_list values;
    va_start(values, option);
    CURLcode result = CURLE_OK;
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        result = real(handle, option, va_arg(values, long));
    } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
        result = real(handle, option, va_arg(values, void*));
    } else if (option < CURLOPTTYPE_OFF_T) {
        using AnyFunction = void (*)();
        result = real(handle, option, va_arg(values, AnyFunction));
    } else if (option < CURLOPTTYPE_BLOB) {
        result = real(handle, option, va_arg(values, curl_off_t));
    } else {
        result = real(handle, option, va_arg(values, void*));
    }
    va_end(values);
    return result;
}

/// Whatever the kind of information, it is written through a pointer.
NUVARO_STAND_IN CURLcode(curl_easy_getinfo)(CURL* handle, CURLINFO info, ...)
{
    const auto real = NUVARO_REAL(CurlLibrary, curl_easy_getinfo);
    std::va_list values;
    va_start(values, info);
    void* const destination = va_arg(values, void*);
    va_end(values);
    return real(handle, info, destination);
}

#pragma clang diagnostic pop

// The multi interface

NUVARO_STAND_IN CURLM* curl_multi_init()
{
    return NUVARO_REAL(CurlLibrary, curl_multi_init)();
}

NUVARO_STAND_IN CURLMcode curl_multi_cleanup(CURLM* a)
{
    return NUVARO_REAL(CurlLibrary, curl_multi_cleanup)(a);
}

NUVARO_STAND_IN CURLMcode curl_multi_add_handle(CURLM* a, CURL* b)
{
    return NUVARO_REAL(CurlLibrary, curl_multi_add_handle)(a, b);
}

NUVARO_STAND_IN CURLMcode curl_multi_remove_handle(CURLM* a, CURL* b)
{
    return NUVARO_REAL(CurlLibrary, curl_multi_remove_handle)(a, b);
}

NUVARO_STAND_IN CURLMcode curl_multi_perform(CURLM* a, int* b)
{
    return NUVARO_REAL(CurlLibrary, curl_multi_perform)(a, b);
}

NUVARO_STAND_IN CURLMcode curl_multi_poll(CURLM* a, curl_waitfd* b, unsigned int c, int d, int* e)
{
    return NUVARO_REAL(CurlLibrary, curl_multi_poll)(a, b, c, d, e);
}

NUVARO_STAND_IN CURLMcode curl_multi_wakeup(CURLM* a)
{
    return NUVARO_REAL(CurlLibrary, curl_multi_wakeup)(a);
}

NUVARO_STAND_IN CURLMsg* curl_multi_info_read(CURLM* a, int* b)
{
    return NUVARO_REAL(CurlLibrary, curl_multi_info_read)(a, b);
}

// The URL interface

NUVARO_STAND_IN CURLU* curl_url()
{
    return NUVARO_REAL(CurlLibrary, curl_url)();
}

NUVARO_STAND_IN void curl_url_cleanup(CURLU* a)
{
    NUVARO_REAL(CurlLibrary, curl_url_cleanup)(a);
}

NUVARO_STAND_IN CURLUcode curl_url_get(CURLU* a, CURLUPart b, char** c, unsigned int d)
{
    return NUVARO_REAL(CurlLibrary, curl_url_get)(a, b, c, d);
}

NUVARO_STAND_IN CURLUcode curl_url_set(CURLU* a, CURLUPart b, const char* c, unsigned int d)
{
    return NUVARO_REAL(CurlLibrary, curl_url_set)(a, b, c, d);
}
