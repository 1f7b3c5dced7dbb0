/*
 * Gives each of the four versions one descriptor holding its class name, version text, prefix and
 * root classes by kind. The root slots are positional, message then monitoring then quality, so
 * the two nulls leave a version with message files alone. Each descriptor is a function-local
 * static, built on the first call, so later calls return the same object.
 */
#include "tiss/bindings/legacy_v2/TissV2.h"

#include "tiss/bindings/legacy_v2/LegacyV2Declarations.h"

namespace vexa::tiss::binding::legacy_v2 {

const TArquivoTissClass& v2_01_03::TArquivoTissV2_01_03() {
  static const TArquivoTissClass versionClass{"TArquivoTissV2_01_03",
                                              "2.01.03",
                                              TShapeV2_01_03::Prefix,
                                              {TMensagemTiss<TShapeV2_01_03>, nullptr, nullptr}};
  return versionClass;
}

const TArquivoTissClass& v2_02_01::TArquivoTissV2_02_01() {
  static const TArquivoTissClass versionClass{"TArquivoTissV2_02_01",
                                              "2.02.01",
                                              TShapeV2_02_01::Prefix,
                                              {TMensagemTiss<TShapeV2_02_01>, nullptr, nullptr}};
  return versionClass;
}

const TArquivoTissClass& v2_02_02::TArquivoTissV2_02_02() {
  static const TArquivoTissClass versionClass{"TArquivoTissV2_02_02",
                                              "2.02.02",
                                              TShapeV2_02_0x::Prefix,
                                              {TMensagemTiss<TShapeV2_02_0x>, nullptr, nullptr}};
  return versionClass;
}

// Shares TShapeV2_02_0x with 2.02.02, so a change to that shape reaches both versions. Only the
// class name and the version text tell the two descriptors apart.
const TArquivoTissClass& v2_02_03::TArquivoTissV2_02_03() {
  static const TArquivoTissClass versionClass{"TArquivoTissV2_02_03",
                                              "2.02.03",
                                              TShapeV2_02_0x::Prefix,
                                              {TMensagemTiss<TShapeV2_02_0x>, nullptr, nullptr}};
  return versionClass;
}

}  // namespace vexa::tiss::binding::legacy_v2
