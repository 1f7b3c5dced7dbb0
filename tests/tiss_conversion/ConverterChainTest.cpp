/*
 * Runs conversions through TVersionConverter and checks what a caller can observe: the callback's
 * arguments, the returned text, the unchanged source and the refusals. A fixture text is bound to
 * a file, converted, and the returned text is searched or bound again to read its version. The
 * test class registers a callback that records into FCalls, so an empty list after a refusal shows
 * that no step got as far as the callback. The ConverterStepTest cases call single steps directly,
 * without the chain around them.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ConversionTestSupport.h"

namespace conversion_test {
namespace {

// One call of the callback: the version it was given and the version the file reports. They differ
// going up, where the step 3.05.00 to 4.00.00 is recorded as {"3.05.00", "4.00.00"}.
struct TCall {
  std::string Versao;
  std::string FileVersion;
  // Lets EXPECT_EQ compare whole vectors of calls, so their number and order are checked along
  // with their values.
  bool operator==(const TCall&) const = default;
};

// Found by gtest through the namespace of TCall, so a failed comparison prints versions instead of
// raw bytes.
std::ostream& operator<<(std::ostream& out, const TCall& call) {
  return out << "(" << call.Versao << ", " << call.FileVersion << ")";
}

class ConverterChainTest : public testing::Test {
 protected:
  ConverterChainTest() {
    // The file's version is copied during the call, so a later step cannot alter what was
    // recorded. The lambda holds this, which stays valid because the converter belongs to the same
    // object.
    FConverter.SetOnConverter([this](const std::string& versao, const IArquivoTissPtr& arquivo) {
      FCalls.push_back({versao, arquivo->Versao()});
    });
  }

  TVersionConverter FConverter;
  std::vector<TCall> FCalls;
};

TEST_F(ConverterChainTest, UpwardTheCallbackGetsEachStepsOwnVersionWithItsResult) {
  const std::string text = FConverter.ConvertUp(Bind(FixtureText("3.05.00", "odonto")), "4.01.00");
  EXPECT_EQ(FCalls, (std::vector<TCall>{
                        {"3.05.00", "4.00.00"}, {"4.00.00", "4.00.01"}, {"4.00.01", "4.01.00"}}));
  EXPECT_EQ(Bind(text)->Versao(), "4.01.00");
}

TEST_F(ConverterChainTest, DownwardTheCallbackGetsTheTargetWithEachStepsResult) {
  const std::string text =
      FConverter.ConvertDown(Bind(FixtureText("4.01.00", "odonto")), "4.00.00");
  // The first value stays at the target in both calls while the file's version walks down, 4.00.01
  // and then 4.00.00.
  EXPECT_EQ(FCalls, (std::vector<TCall>{{"4.00.00", "4.00.01"}, {"4.00.00", "4.00.00"}}));
  EXPECT_EQ(Bind(text)->Versao(), "4.00.00");
}

// The result is the last step's text: the callback's change to the last file does not reach it,
// a change to an earlier one does, since the next step renders that file.
TEST_F(ConverterChainTest, OnlyCallbackChangesBeforeTheLastStepReachTheResult) {
  // Writes the file's own version into the batch number, so the mark found in the final text tells
  // which step's file it was set on. Two steps run here: the mark 4.00.01 is set before the second
  // one renders its input, the mark 4.01.00 after the final text was made.
  FConverter.SetOnConverter([](const std::string&, const IArquivoTissPtr& arquivo) {
    const auto mensagem = std::dynamic_pointer_cast<IMensagemTiss>(arquivo);
    mensagem->PrestadorParaOperadora()->LoteGuias()->NumeroLote().SetValue(arquivo->Versao());
  });
  const std::string text = FConverter.ConvertUp(Bind(FixtureText("4.00.00", "spsadt")), "4.01.00");
  EXPECT_NE(text.find("<ans:numeroLote>4.00.01</ans:numeroLote>"), std::string::npos);
  EXPECT_EQ(text.find("<ans:numeroLote>4.01.00</ans:numeroLote>"), std::string::npos);
}

TEST_F(ConverterChainTest, TheSourceFileIsLeftAsItWas) {
  // The cases cover a long way up across all spans, a way down inside one span, and the single
  // step 3.05.00 to 4.00.00.
  for (const auto& [from, to, up] : std::vector<TStep>{{"3.02.01", "4.01.00", true},
                                                       {"3.03.00", "3.02.00", false},
                                                       {"3.05.00", "4.00.00", true}}) {
    SCOPED_TRACE(from + " -> " + to);
    const IArquivoTissPtr source = Bind(FixtureText(from, "spsadt"));
    // Comparing the full rendering catches a change anywhere in the source document, not just in
    // its version.
    const std::string before = Render(source);
    up ? FConverter.ConvertUp(source, to) : FConverter.ConvertDown(source, to);
    EXPECT_EQ(Render(source), before);
  }
}

// A target the direction cannot reach fails before any step runs, naming both versions.
TEST_F(ConverterChainTest, AnUnreachableTargetFailsAtOnce) {
  struct TCase {
    std::string From;
    std::string Target;
    bool Up;
  };
  // Going down stops at the start of a span, which is why 3.04.00 cannot reach 3.03.03 although
  // the two are neighbours going up. A version is no target for itself in either direction.
  const std::vector<TCase> cases{
      {"3.04.00", "3.04.00", true},   // its own version
      {"3.04.00", "3.03.03", false},  // below the span
      {"4.00.00", "3.05.00", false}, {"4.01.00", "4.01.00", false},
      {"3.03.03", "3.02.02", true},                                 // from the other list
      {"3.03.03", "3.04.00", false}, {"4.00.01", "4.02.00", true},  // outside the chain
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.From + " -> " + c.Target);
    const IArquivoTissPtr source = Bind(FixtureText(c.From, "consulta"));
    try {
      // The returned text is dropped because the exception is what counts. If none comes,
      // ADD_FAILURE records it and the loop goes on to the next case.
      c.Up ? FConverter.ConvertUp(source, c.Target) : FConverter.ConvertDown(source, c.Target);
      ADD_FAILURE() << "converted";
    } catch (const EConversionNotSupported& e) {
      EXPECT_STREQ(e.what(), ("Conversão não suportada da versão " + c.From + " para a versão " +
                              c.Target + ".")
                                 .c_str());
    }
    // FCalls is not cleared between cases, so a call made in one case also fails the cases after
    // it.
    EXPECT_TRUE(FCalls.empty());
  }
}

TEST_F(ConverterChainTest, FilesThatAreNoBatchOfTheChainAreNotConverted) {
  const std::string monitoramento =
      ReadText(fs::path(ZEZ_FIXTURES_DIR) / "tiss" / "monitoramento-1.04.01" / "guias.xml");
  // The batch itself stays in the message and the transaction type's text is swapped, so the
  // refusal has to come from that text and not from missing guides.
  const std::string solicitacao = Replaced(FixtureText("3.02.02", "consulta"), ">ENVIO_LOTE_GUIAS<",
                                           ">SOLICITACAO_PROCEDIMENTOS<");
  const std::string foraDaCadeia =
      ReadText(fs::path(ZEZ_FIXTURES_DIR) / "tiss" / "3.01.00" / "consulta.xml");
  struct TCase {
    std::string Text;
    std::string Message;
  };
  // A wrong transaction kind is reported with the kind and both versions, a version outside the
  // chain with the versions alone.
  const std::vector<TCase> cases{
      {monitoramento,
       "Conversão não suportada para esse tipo de transação (MONITORAMENTO). 1.04.01 -> 4.01.00"},
      {solicitacao,
       "Conversão não suportada para esse tipo de transação (SOLICITACAO_PROCEDIMENTOS). "
       "3.02.02 -> 4.01.00"},
      {foraDaCadeia, "Conversão não suportada da versão 3.01.00 para a versão 4.01.00."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Message);
    try {
      FConverter.ConvertUp(Bind(c.Text), "4.01.00");
      ADD_FAILURE() << "converted";
    } catch (const EConversionNotSupported& e) {
      // With a std::string on one side this compares the characters; two plain char pointers would
      // need EXPECT_STREQ.
      EXPECT_EQ(e.what(), c.Message);
    }
  }
  EXPECT_TRUE(FCalls.empty());
}

// A step given a file of another transaction kind refuses it with both versions of the step.
TEST(ConverterStepTest, AStepRefusesAFileOfAnotherTransaction) {
  const IArquivoTissPtr monitoramento =
      Bind(ReadText(fs::path(ZEZ_FIXTURES_DIR) / "tiss" / "monitoramento-1.04.01" / "guias.xml"));
  // Called directly, the step names its own version and its next one, 3.02.00 and 3.02.01, not the
  // 1.04.01 of the file it was given.
  TTissConverterEnvioLoteGuias_3_02_00 step;
  try {
    step.Up(monitoramento);
    ADD_FAILURE() << "converted";
  } catch (const EConversionNotSupported& e) {
    EXPECT_STREQ(e.what(),
                 "Conversão não suportada para esse tipo de transação (MONITORAMENTO). "
                 "3.02.00 -> 3.02.01");
  }
  TTissConverterEnvioLoteGuias_3_05_00 names;
  EXPECT_THROW(names.Up(monitoramento), EConversionNotSupported);
}

// The ends of each direction convert nothing.
TEST(ConverterStepTest, TheEndsOfTheSpansReturnNoText) {
  const IArquivoTissPtr source = Bind(FixtureText("3.04.00", "consulta"));
  // 3.04.00, 3.02.00 and 4.00.00 start the three spans, so their steps have nothing to go down to;
  // 4.01.00 ends the chain, so its step has nothing to go up to. They answer with an empty text
  // instead of throwing.
  EXPECT_EQ(TTissConverterEnvioLoteGuias_3_04_00().Down(source), "");
  EXPECT_EQ(TTissConverterEnvioLoteGuias_3_02_00().Down(Bind(FixtureText("3.02.00", "consulta"))),
            "");
  EXPECT_EQ(TTissConverterEnvioLoteGuias_4_00_00().Down(Bind(FixtureText("4.00.00", "consulta"))),
            "");
  EXPECT_EQ(TTissConverterEnvioLoteGuias_4_01_00().Up(Bind(FixtureText("4.01.00", "consulta"))),
            "");
}

// A header carrying both version elements binds by Padrao; when a step's result still reads as
// the old version the chain stops instead of going round.
TEST_F(ConverterChainTest, AStepWhoseResultKeepsItsVersionStopsTheChain) {
  // Both elements say 3.02.00, so the file starts at the first step as usual. The step's result is
  // still read as 3.02.00 through Padrao, and the error names the 3.02.01 that was expected, not
  // the final target 3.03.00.
  const std::string text = Replaced(FixtureText("3.02.00", "consulta"), VersionTag("3.02.00"),
                                    VersionTag("3.02.00") + "<ans:Padrao>3.02.00</ans:Padrao>");
  try {
    FConverter.ConvertUp(Bind(text), "3.03.00");
    ADD_FAILURE() << "converted";
  } catch (const EConversionNotSupported& e) {
    EXPECT_STREQ(e.what(),
                 "A conversão para a versão 3.02.01 resultou em um arquivo da versão "
                 "3.02.00.");
  }
}

}  // namespace
}  // namespace conversion_test
