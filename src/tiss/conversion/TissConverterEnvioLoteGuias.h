#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tiss/conversion/LoteGuiasEdits.h"
#include "tiss/conversion/VersionConverterInterfaces.h"
#include "tiss/model/ArquivoTissFactory.h"
#include "tiss/model/BindingInterfaces.h"

// The steps of the converter chain for guide batches (ENVIO_LOTE_GUIAS), one per version of
// 3.02.00 to 4.01.00. Every conversion renders its source, binds the text with the target
// version's binding, sets the root's namespace attributes and the header's version, makes the
// direction's own edits and renders the target. Everything else travels unchanged. The source
// file is never changed.
namespace vexa::tiss::conversion {

// What one direction of a step does besides the common steps.
struct TConversionEdits {
  // The header element of the source version that the target version calls otherwise
  // (versaoPadrao and Padrao); it goes before the target's own is written.
  std::string_view ObsoleteVersionElement;
  // Edits of the target file once its version is written.
  void (*EditTarget)(binding::IMensagemTiss& target) = nullptr;
};

// One row of the chain. An empty next or previous version converts nothing that way.
struct TConversionStep {
  std::string_view Version;
  std::string_view NextVersion;
  std::string_view PreviousVersion;
  TConversionEdits UpEdits;
  TConversionEdits DownEdits;
};

inline constexpr TConversionEdits kCommonStepsOnly{};

class TTissConverterEnvioLoteGuias : public IVersionConverter {
 public:
  TEnumTipoTransacaoTiss TipoTransacao() const override { return tmEnvioLoteGuias; }
  std::string Version() const override { return std::string(FStep.Version); }
  std::string NextVersion() const override { return std::string(FStep.NextVersion); }
  std::string PreviousVersion() const override { return std::string(FStep.PreviousVersion); }
  std::string Up(const binding::IArquivoTissPtr& source) override;
  std::string Down(const binding::IArquivoTissPtr& source) override;

 protected:
  explicit TTissConverterEnvioLoteGuias(const TConversionStep& step) : FStep(step) {}

  // EConversionNotSupported for a source of another transaction kind or another file kind.
  void CheckSource(binding::IArquivoTiss& source, std::string_view targetVersion) const;
  // The text of a file's whole document.
  static std::string Render(binding::IArquivoTiss& file);
  // A copy of file's whole document (read as file's was) bound as a message with the binding
  // of versao.
  static binding::IMensagemTissPtr Bind(const binding::TArquivoTissFactory& factory,
                                        binding::IArquivoTiss& file, std::string_view versao);
  // The root's namespace declarations and schema location for versao, and the header's
  // version element.
  static void WriteVersion(binding::IMensagemTiss& target, std::string_view versao);

 private:
  std::string Convert(binding::IArquivoTiss& source, std::string_view targetVersion,
                      const TConversionEdits& edits) const;

  TConversionStep FStep;
};

class TTissConverterEnvioLoteGuias_3_02_00 final : public TTissConverterEnvioLoteGuias {
 public:
  TTissConverterEnvioLoteGuias_3_02_00()
      : TTissConverterEnvioLoteGuias({"3.02.00", "3.02.01", "", kCommonStepsOnly, {}}) {}
};

class TTissConverterEnvioLoteGuias_3_02_01 final : public TTissConverterEnvioLoteGuias {
 public:
  TTissConverterEnvioLoteGuias_3_02_01()
      : TTissConverterEnvioLoteGuias(
            {"3.02.01", "3.02.02", "3.02.00", {"versaoPadrao"}, kCommonStepsOnly}) {}
};

class TTissConverterEnvioLoteGuias_3_02_02 final : public TTissConverterEnvioLoteGuias {
 public:
  TTissConverterEnvioLoteGuias_3_02_02()
      : TTissConverterEnvioLoteGuias(
            {"3.02.02", "3.03.00", "3.02.01", {{}, WriteConselhosWithTwoDigits}, {"Padrao"}}) {}
};

class TTissConverterEnvioLoteGuias_3_03_00 final : public TTissConverterEnvioLoteGuias {
 public:
  TTissConverterEnvioLoteGuias_3_03_00()
      : TTissConverterEnvioLoteGuias(
            {"3.03.00", "3.03.01", "3.02.02", kCommonStepsOnly, {{}, WriteConselhosAsIntegers}}) {}
};

class TTissConverterEnvioLoteGuias_3_03_01 final : public TTissConverterEnvioLoteGuias {
 public:
  TTissConverterEnvioLoteGuias_3_03_01()
      : TTissConverterEnvioLoteGuias(
            {"3.03.01", "3.03.02", "3.03.00", kCommonStepsOnly, kCommonStepsOnly}) {}
};

class TTissConverterEnvioLoteGuias_3_03_02 final : public TTissConverterEnvioLoteGuias {
 public:
  TTissConverterEnvioLoteGuias_3_03_02()
      : TTissConverterEnvioLoteGuias(
            {"3.03.02", "3.03.03", "3.03.01", kCommonStepsOnly, kCommonStepsOnly}) {}
};

class TTissConverterEnvioLoteGuias_3_03_03 final : public TTissConverterEnvioLoteGuias {
 public:
  TTissConverterEnvioLoteGuias_3_03_03()
      : TTissConverterEnvioLoteGuias(
            {"3.03.03", "3.04.00", "3.03.02", {{}, WriteItemNumbers}, kCommonStepsOnly}) {}
};

class TTissConverterEnvioLoteGuias_3_04_00 final : public TTissConverterEnvioLoteGuias {
 public:
  TTissConverterEnvioLoteGuias_3_04_00()
      : TTissConverterEnvioLoteGuias({"3.04.00", "3.04.01", "", kCommonStepsOnly, {}}) {}
};

class TTissConverterEnvioLoteGuias_3_04_01 final : public TTissConverterEnvioLoteGuias {
 public:
  TTissConverterEnvioLoteGuias_3_04_01()
      : TTissConverterEnvioLoteGuias(
            {"3.04.01", "3.05.00", "3.04.00", kCommonStepsOnly, kCommonStepsOnly}) {}
};

// The requester's name of an SP/SADT guide on its way from 3.05.00 to 4.00.00, with the bits of
// its characters that came from references (xml::TReferenceMarks), which it keeps in its new
// place.
struct TContratado {
  std::string Nome;
  std::string ReferenceBits;
};

// Up to 4.00.00 moves and drops names and adds the regime of attendance: it edits a copy of the
// source in its own version before it builds the target, keeping the SP/SADT requesters' names
// between the two passes.
class TTissConverterEnvioLoteGuias_3_05_00 final : public TTissConverterEnvioLoteGuias {
 public:
  TTissConverterEnvioLoteGuias_3_05_00()
      : TTissConverterEnvioLoteGuias(
            {"3.05.00", "4.00.00", "3.04.01", kCommonStepsOnly, kCommonStepsOnly}) {}

  std::string Up(const binding::IArquivoTissPtr& source) override;

 private:
  // One entry per SP/SADT guide of the batch under conversion, in the order of the walk: its
  // requester's name, or empty.
  std::vector<TContratado> FContratados;
};

class TTissConverterEnvioLoteGuias_4_00_00 final : public TTissConverterEnvioLoteGuias {
 public:
  TTissConverterEnvioLoteGuias_4_00_00()
      : TTissConverterEnvioLoteGuias({"4.00.00", "4.00.01", "", kCommonStepsOnly, {}}) {}
};

class TTissConverterEnvioLoteGuias_4_00_01 final : public TTissConverterEnvioLoteGuias {
 public:
  TTissConverterEnvioLoteGuias_4_00_01()
      : TTissConverterEnvioLoteGuias(
            {"4.00.01", "4.01.00", "4.00.00", kCommonStepsOnly, kCommonStepsOnly}) {}
};

class TTissConverterEnvioLoteGuias_4_01_00 final : public TTissConverterEnvioLoteGuias {
 public:
  TTissConverterEnvioLoteGuias_4_01_00()
      : TTissConverterEnvioLoteGuias({"4.01.00", "", "4.00.01", {}, kCommonStepsOnly}) {}
};

}  // namespace vexa::tiss::conversion
