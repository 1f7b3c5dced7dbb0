#pragma once

// ZEZ_ADDRESS_SANITIZER is 1 in a build under AddressSanitizer, whichever compiler made it: GCC
// says so with __SANITIZE_ADDRESS__, clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define ZEZ_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEZ_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef ZEZ_ADDRESS_SANITIZER
#define ZEZ_ADDRESS_SANITIZER 0
#endif

// ZEZ_THREAD_SANITIZER likewise under ThreadSanitizer.
#if defined(__SANITIZE_THREAD__)
#define ZEZ_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZEZ_THREAD_SANITIZER 1
#endif
#endif
#ifndef ZEZ_THREAD_SANITIZER
#define ZEZ_THREAD_SANITIZER 0
#endif
