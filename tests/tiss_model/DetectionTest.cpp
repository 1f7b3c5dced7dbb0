/*
 * Checks how the kind, transaction and version of a TISS document are detected from its XML, and
 * how the factory turns them into a bound object or an error. Small builders assemble documents
 * from a root and header parts, and tables of such documents feed two parameterised tests. The
 * first puts the three detection questions to one parsed tree and expects separate answers, so an
 * unrecognised kind does not stop the other two. The second pins the order in which the factory
 * fails: unknown root, missing version, unregistered version, then a kind that the version lacks.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "support/CaseNames.h"
#include "tiss/bindings/VersionRegistry.h"
#include "tiss/model/TissBindingBase.h"
#include "tiss/model/TissExceptions.h"
#include "xml/Xml.h"
#include "xml/XmlExceptions.h"

using namespace vexa;
using namespace vexa::tiss;
using namespace vexa::tiss::binding;

namespace {

// A document with the given root (qualified name, namespace declaration included) around a
// header of the given parts.
std::string Document(const std::string& root, const std::string& header,
                     const std::string& namespaceDeclaration =
                         " xmlns:ans=\"http://www.ans.gov.br/padroes/tiss/schemas\"") {
  // Everything up to the first blank is the name, so a root given with attributes still gets a
  // correct end tag; without a blank the whole text is the name.
  const std::string name = root.substr(0, root.find(' '));
  // Includes the colon, so it can be put straight before a tag name: "ans:mensagemTISS" gives
  // "ans:" and "mensagemTISS" gives nothing.
  std::string prefix =
      name.find(':') == std::string::npos ? "" : name.substr(0, name.find(':') + 1);
  // Only the cabecalho tags take the root's prefix. The header goes in as written, without
  // escaping, so its parts must bring the same prefix themselves.
  return "<" + root + namespaceDeclaration + "><" + prefix + "cabecalho>" + header + "</" + prefix +
         "cabecalho></" + name + ">";
}

// The prefix has to match the one of the root given to Document. The text of the transaction is
// not trimmed, which lets a case test a stray blank.
std::string Transacao(const std::string& tipo, const std::string& prefix = "ans:") {
  return "<" + prefix + "identificacaoTransacao><" + prefix + "tipoTransacao>" + tipo + "</" +
         prefix + "tipoTransacao></" + prefix + "identificacaoTransacao>";
}

// Tied to the ans: prefix, so the cases with another prefix or none write their elements by hand.
std::string Element(const std::string& name, const std::string& value) {
  return "<ans:" + name + ">" + value + "</ans:" + name + ">";
}

// ---- kind, transaction and version of a document ----

struct TDetectionCase {
  // Names the case in the test list as well as in failures, so it must be unique within its suite.
  const char* Label;
  std::string Xml;
  // The kind, or the root name that EInvalidTissFile names.
  std::optional<TEnumTipoArquivoTiss> Tipo;
  // The local name, without prefix. It is read only when Tipo is empty.
  std::string InvalidRoot;
  // Expected for invalid roots too: a transaction that is absent or not recognised gives
  // tmDesconhecido, not an exception.
  TEnumTipoTransacaoTiss Transacao;
  // The version text, or nothing for ETissVersionNotFound.
  std::optional<std::string> Versao;
};

// The case as its name, where gtest would print the struct's raw bytes (heap addresses too).
void PrintTo(const TDetectionCase& c, std::ostream* os) {
  *os << c.Label;
}

// Valid refers to the kind alone; the version may still be missing, which is given as an empty
// versao.
TDetectionCase Valid(const char* label, std::string xml, TEnumTipoArquivoTiss tipo,
                     TEnumTipoTransacaoTiss transacao, std::optional<std::string> versao) {
  return {label, std::move(xml), tipo, "", transacao, std::move(versao)};
}

// Still takes a transaction and a version, because both may be readable although the kind is not:
// a guide batch under mensagemEnvioANS yields tmEnvioLoteGuias and 3.00.00.
TDetectionCase Invalid(const char* label, std::string xml, std::string root,
                       TEnumTipoTransacaoTiss transacao, std::optional<std::string> versao) {
  return {label, std::move(xml), std::nullopt, std::move(root), transacao, std::move(versao)};
}

class DetectionTest : public ::testing::TestWithParam<TDetectionCase> {};

TEST_P(DetectionTest, KindTransactionAndVersion) {
  const TDetectionCase& c = GetParam();
  // One tree serves all three questions, so the failed kind of an invalid case must leave it
  // usable for the other two.
  const xml::IXmlPtr xml = xml::TXml::Create(c.Xml);
  if (c.Tipo) {
    EXPECT_EQ(TArquivoTissBase::GetTipoArquivoTiss(xml), *c.Tipo);
  } else {
    // Written as try and catch because the message is checked as well as the type; EXPECT_THROW
    // would discard it.
    try {
      TArquivoTissBase::GetTipoArquivoTiss(xml);
      ADD_FAILURE() << "no EInvalidTissFile";
    } catch (const EInvalidTissFile& e) {
      EXPECT_EQ(std::string(e.what()), "O elemento raíz <" + c.InvalidRoot +
                                           "> não é reconhecido como sendo de um tipo de "
                                           "arquivo TISS válido.");
    }
  }
  EXPECT_EQ(TArquivoTissBase::GetTipoTransacaoTiss(xml), c.Transacao);
  if (c.Versao) {
    EXPECT_EQ(TArquivoTissBase::GetVersaoTissDetectada(xml), *c.Versao);
  } else {
    // Unlike the transaction, a version that is absent or empty has no value of its own and is
    // reported by an exception.
    EXPECT_THROW(TArquivoTissBase::GetVersaoTissDetectada(xml), ETissVersionNotFound);
  }
}

// Carries the ans: prefix, so it fits only documents whose root uses that prefix.
const std::string kVersao300 = Element("versaoPadrao", "3.00.00");

// The root mensagemEnvioANS does not settle the kind by itself: MONITORAMENTO and QUALIDADE each
// give one, and another transaction makes the document invalid. Prefix and namespace play no part,
// but texts are compared exactly, so a trailing blank or lower case makes a transaction unknown. A
// foreign root yields no transaction and no version, even with the same header that gives both
// under mensagemEnvioANS.
INSTANTIATE_TEST_SUITE_P(
    Detection, DetectionTest,
    ::testing::Values(
        Valid("message batch",
              Document("ans:mensagemTISS", Transacao("ENVIO_LOTE_GUIAS") + kVersao300),
              taMensagemTISS, tmEnvioLoteGuias, "3.00.00"),
        Valid("message without prefix or namespace",
              Document("mensagemTISS",
                       "<identificacaoTransacao><tipoTransacao>RECURSO_GLOSA</tipoTransacao>"
                       "</identificacaoTransacao><versaoPadrao>3.02.00</versaoPadrao>",
                       ""),
              taMensagemTISS, tmRecursoGlosa, "3.02.00"),
        Valid("message with another prefix and namespace",
              Document("x:mensagemTISS",
                       Transacao("CANCELA_GUIA", "x:") + "<x:versaoPadrao>3.00.00</x:versaoPadrao>",
                       " xmlns:x=\"urn:qualquer\""),
              taMensagemTISS, tmCancelaGuia, "3.00.00"),
        Valid("monitoring",
              Document("ans:mensagemEnvioANS",
                       Transacao("MONITORAMENTO") + Element("versaoPadrao", "1.04.01")),
              taMonitoramento, tmMonitoramento, "1.04.01"),
        Valid("quality monitoring",
              Document("ans:mensagemEnvioANS",
                       Transacao("QUALIDADE") + Element("versaoPadrao", "3.03.00")),
              taMonitoramentoQualidade, tmMonitoramentoQualidade, "3.03.00"),
        Valid("Padrao wins over versaoPadrao",
              Document("ans:mensagemTISS",
                       Transacao("ENVIO_LOTE_GUIAS") + Element("Padrao", "4.01.00") + kVersao300),
              taMensagemTISS, tmEnvioLoteGuias, "4.01.00"),
        Valid("an empty Padrao hides versaoPadrao",
              Document("ans:mensagemTISS",
                       Transacao("ENVIO_LOTE_GUIAS") + "<ans:Padrao/>" + kVersao300),
              taMensagemTISS, tmEnvioLoteGuias, std::nullopt),
        Valid("the version as written, blanks included",
              Document("ans:mensagemTISS",
                       Transacao("ENVIO_LOTE_GUIAS") + Element("versaoPadrao", " 3.0.0 ")),
              taMensagemTISS, tmEnvioLoteGuias, " 3.0.0 "),
        Valid("a version outside the header does not count",
              "<ans:mensagemTISS xmlns:ans=\"urn:a\"><ans:cabecalho/><ans:epilogo>" + kVersao300 +
                  "</ans:epilogo></ans:mensagemTISS>",
              taMensagemTISS, tmDesconhecido, std::nullopt),
        Valid("an empty message root", "<ans:mensagemTISS xmlns:ans=\"urn:a\"/>", taMensagemTISS,
              tmDesconhecido, std::nullopt),
        Valid("transaction with a trailing blank",
              Document("ans:mensagemTISS", Transacao("ENVIO_LOTE_GUIAS ") + kVersao300),
              taMensagemTISS, tmDesconhecido, "3.00.00"),
        Valid("transaction in lower case",
              Document("ans:mensagemTISS", Transacao("envio_lote_guias") + kVersao300),
              taMensagemTISS, tmDesconhecido, "3.00.00"),
        Invalid("a batch sent to ANS",
                Document("ans:mensagemEnvioANS", Transacao("ENVIO_LOTE_GUIAS") + kVersao300),
                "mensagemEnvioANS", tmEnvioLoteGuias, "3.00.00"),
        Invalid("monitoring in lower case",
                Document("ans:mensagemEnvioANS", Transacao("monitoramento") + kVersao300),
                "mensagemEnvioANS", tmDesconhecido, "3.00.00"),
        Invalid("an empty mensagemEnvioANS", "<ans:mensagemEnvioANS xmlns:ans=\"urn:a\"/>",
                "mensagemEnvioANS", tmDesconhecido, std::nullopt),
        Invalid("a foreign root, named by its local name",
                Document("ans:outraMensagem", Transacao("ENVIO_LOTE_GUIAS") + kVersao300),
                "outraMensagem", tmDesconhecido, std::nullopt)),
    vexa::test::TNamedByLabel());

// ---- transaction texts ----

TEST(TipoTransacaoTest, EveryTextMapsToItsValueAndOthersToUnknown) {
  // Several texts may share one value: three DEMONSTRATIVO_ texts give tmDemonstrativoRetorno, and
  // two texts give tmSituacaoAutorizacao. The last three rows show that only the whole text
  // counts: an empty one, the mere beginning of PROTOCOLO_RECEBIMENTO and a leading blank are all
  // unknown.
  const std::pair<const char*, TEnumTipoTransacaoTiss> cases[] = {
      {"MONITORAMENTO", tmMonitoramento},
      {"QUALIDADE", tmMonitoramentoQualidade},
      {"ENVIO_LOTE_GUIAS", tmEnvioLoteGuias},
      {"ENVIO_ANEXO", tmEnvioLoteAnexos},
      {"SOLIC_DEMONSTRATIVO_RETORNO", tmSolicitacaoDemonstrativoRetorno},
      {"SOLIC_STATUS_PROTOCOLO", tmSolicitacaoStatusProtocolo},
      {"SOLICITACAO_PROCEDIMENTOS", tmSolicitacaoProcedimentos},
      {"SOLICITA_STATUS_AUTORIZACAO", tmSolicitacaoStatusAutorizacao},
      {"VERIFICA_ELEGIBILIDADE", tmVerificaElegibilidade},
      {"CANCELA_GUIA", tmCancelaGuia},
      {"COMUNICACAO_BENEFICIARIO", tmComunicacaoBeneficiarioInternacao},
      {"RECURSO_GLOSA", tmRecursoGlosa},
      {"SOLIC_STATUS_RECURSO_GLOSA", tmSolicitacaoStatusRecursoGlosa},
      {"PROTOCOLO_RECEBIMENTO", tmProtocoloRecebimentoLote},
      {"PROTOCOLO_RECEBIMENTO_ANEXO", tmProtocoloRecebimentoAnexo},
      {"RECEBIMENTO_RECURSO_GLOSA", tmProtocoloRecebimentoRecursoGlosa},
      {"DEMONSTRATIVO_ANALISE_CONTA", tmDemonstrativoRetorno},
      {"DEMONSTRATIVO_PAGAMENTO", tmDemonstrativoRetorno},
      {"DEMONSTRATIVO_ODONTOLOGIA", tmDemonstrativoRetorno},
      {"SITUACAO_PROTOCOLO", tmSituacaoProtocolo},
      {"RESPOSTA_SOLICITACAO", tmAutorizacaoServicos},
      {"AUTORIZACAO_ODONTOLOGIA", tmSituacaoAutorizacao},
      {"STATUS_AUTORIZACAO", tmSituacaoAutorizacao},
      {"SITUACAO_ELEGIBILIDADE", tmRespostaElegibilidade},
      {"CANCELAMENTO_GUIA_RECIBO", tmReciboCancelamentoGuia},
      {"RECIBO_COMUNICACAO", tmReciboComunicacao},
      {"RESPOSTA_RECURSO_GLOSA", tmRespostaRecursoGlosa},
      {"", tmDesconhecido},
      {"PROTOCOLO", tmDesconhecido},
      {" CANCELA_GUIA", tmDesconhecido},
  };
  for (const auto& [text, tipo] : cases) EXPECT_EQ(TipoTransacaoFromText(text), tipo) << text;
  // The way back returns a list because of the shared values, so each text is looked for in the
  // list of its value. This proves that no text of the table is missing there, not that the list
  // holds nothing else.
  for (const auto& [text, tipo] : cases) {
    // The unknown value has no texts of its own, as checked at the end, so its rows cannot be
    // found by the way back.
    if (tipo == tmDesconhecido) continue;
    bool listed = false;
    for (const std::string_view listedText : TipoTransacaoTexts(tipo)) listed |= listedText == text;
    EXPECT_TRUE(listed) << text;
  }
  EXPECT_TRUE(TipoTransacaoTexts(tmDesconhecido).empty());
}

// The names are meant for display and need not follow the enumerator: tgResumoInternacao gives
// "Internação", without the word for summary.
TEST(TipoGuiaTest, SummaryNames) {
  EXPECT_EQ(TipoGuiaNome(tgConsulta), "Consulta");
  EXPECT_EQ(TipoGuiaNome(tgSPSADT), "SP/SADT");
  EXPECT_EQ(TipoGuiaNome(tgResumoInternacao), "Internação");
  EXPECT_EQ(TipoGuiaNome(tgHonorarios), "Honorários");
  EXPECT_EQ(TipoGuiaNome(tgOdonto), "Odontologia");
}

// ---- the factory ----

std::string MessageOf(const std::function<void()>& action) {
  // Lets a test compare the message alone, whatever the exception's type. Something thrown that is
  // not a std::exception passes through to gtest.
  try {
    action();
  } catch (const std::exception& e) {
    return e.what();
  }
  // Must differ from every expected message, so that an action that does not throw fails the
  // comparison with a readable text.
  return "no exception";
}

TEST(ArquivoTissFactoryTest, BindsARegisteredVersion) {
  const TArquivoTissFactory& factory = ArquivoTissFactory();
  const IArquivoTissPtr arquivo = factory.GetNewArquivoTiss(
      xml::TXml::Create(Document("ans:mensagemTISS", Transacao("ENVIO_LOTE_GUIAS") + kVersao300)));
  // ASSERT, since the lines below dereference the pointer.
  ASSERT_TRUE(arquivo);
  EXPECT_EQ(arquivo->Versao(), "3.00.00");
  EXPECT_EQ(arquivo->TipoArquivo(), taMensagemTISS);
  EXPECT_EQ(arquivo->TipoTransacao(), tmEnvioLoteGuias);
  // The bound object also has to offer the interface of its kind; code that reads a message gets
  // to it by this cast.
  EXPECT_TRUE(std::dynamic_pointer_cast<IMensagemTiss>(arquivo));
  // Compares node identity, not content: the object is bound to the root element of the tree it
  // holds, not to a copy of it.
  EXPECT_EQ(arquivo->Node(), arquivo->Xml()->DocumentNode()->DocumentElement());
}

TEST(ArquivoTissFactoryTest, LooksVersionsUpExactly) {
  const TArquivoTissFactory& factory = ArquivoTissFactory();
  const TArquivoTissClass* versionClass = factory.GetArquivoTissClass("3.00.00");
  ASSERT_TRUE(versionClass);
  EXPECT_EQ(versionClass->ClassName, "TArquivoTissV3_00_00");
  EXPECT_EQ(versionClass->GetNamespace(), "ans");
  // The lookup neither trims nor pads nor drops a leading letter. An unknown version gives a null
  // pointer here, whereas GetNewArquivoTiss raises an exception for it.
  for (const char* versao : {"", "3.00.00 ", "3.0.0", "v3.00.00", "9.99.99"}) {
    EXPECT_EQ(factory.GetArquivoTissClass(versao), nullptr) << versao;
  }
}

TEST(ArquivoTissFactoryTest, EveryVersionTextIsRegisteredOnce) {
  const TArquivoTissFactory& factory = ArquivoTissFactory();
  // Looks up the version text of each registered class and expects that same object back. If two
  // classes carried the same text, the lookup could return only one of them and the check would
  // fail for the other.
  for (const TArquivoTissClass* versionClass : factory.ArquivoTissClasses()) {
    EXPECT_EQ(factory.GetArquivoTissClass(versionClass->GetVersao()), versionClass)
        << versionClass->ClassName;
  }
}

// A document that the factory must refuse, with the full text of the error. The type of the
// exception is not compared.
struct TFactoryErrorCase {
  const char* Label;
  std::string Xml;
  std::string Message;
};

// The case as its name, where gtest would print the struct's raw bytes (heap addresses too).
void PrintTo(const TFactoryErrorCase& c, std::ostream* os) {
  *os << c.Label;
}

// A fixture of its own, because a parameterised fixture is bound to one parameter type and these
// cases differ from those of DetectionTest.
class ArquivoTissFactoryErrorTest : public ::testing::TestWithParam<TFactoryErrorCase> {};

TEST_P(ArquivoTissFactoryErrorTest, RaisesTheFirstFailureInOrder) {
  const TFactoryErrorCase& c = GetParam();
  const TArquivoTissFactory& factory = ArquivoTissFactory();
  // Parsing happens inside the action too, so a malformed case would show as a wrong message and
  // not as an exception that escapes the test.
  EXPECT_EQ(MessageOf([&] { factory.GetNewArquivoTiss(xml::TXml::Create(c.Xml)); }), c.Message);
}

// Shared by two cases, one without a version and one with an unsupported version. The same text
// for both shows that the root is judged before the version is looked at. The root appears without
// its prefix, though the documents write ans:outraMensagem.
const std::string kRaizInvalida =
    "O elemento raíz <outraMensagem> não é reconhecido como sendo de um tipo de arquivo TISS "
    "válido.";

// Each case past the foreign roots clears the earlier checks and fails at the next one. The
// version is quoted with its blanks, so "3.00.00 " leaves two blanks before "do" in the message.
// In the last case root, transaction and version are all recognised, and only the pairing fails,
// because 3.00.00 has no monitoring.
INSTANTIATE_TEST_SUITE_P(
    Factory, ArquivoTissFactoryErrorTest,
    ::testing::Values(
        TFactoryErrorCase{"a foreign root fails before the missing version",
                          Document("ans:outraMensagem", Transacao("ENVIO_LOTE_GUIAS")),
                          kRaizInvalida},
        TFactoryErrorCase{"a foreign root fails before an unsupported version",
                          Document("ans:outraMensagem", Element("versaoPadrao", "9.99.99")),
                          kRaizInvalida},
        TFactoryErrorCase{"no version", Document("ans:mensagemTISS", Transacao("ENVIO_LOTE_GUIAS")),
                          "Versão do TISS não encontrada no arquivo XML."},
        TFactoryErrorCase{"an unregistered version, quoted as found",
                          Document("ans:mensagemTISS", Element("versaoPadrao", "3.00.00 ")),
                          "Versão 3.00.00  do TISS não suportada."},
        TFactoryErrorCase{"a version that no class carries",
                          Document("ans:mensagemTISS", Element("versaoPadrao", "3.99.99")),
                          "Versão 3.99.99 do TISS não suportada."},
        TFactoryErrorCase{"digits not padded",
                          Document("ans:mensagemTISS", Element("versaoPadrao", "3.0.0")),
                          "Versão 3.0.0 do TISS não suportada."},
        TFactoryErrorCase{"a kind the version does not have",
                          Document("ans:mensagemEnvioANS", Transacao("MONITORAMENTO") + kVersao300),
                          "Tipo de arquivo TISS não implementado na versão 3.00.00 do TISS."}),
    vexa::test::TNamedByLabel());

TEST(ArquivoTissFactoryTest, UnsupportedVersionKeepsTheText) {
  const TArquivoTissFactory& factory = ArquivoTissFactory();
  try {
    factory.GetNewArquivoTiss(
        xml::TXml::Create(Document("ans:mensagemTISS", Element("versaoPadrao", "3.99.99"))));
    // FAIL ends the test at once. It is reached only if the factory accepts the version.
    FAIL() << "no ETissVersionNotSupported";
  } catch (const ETissVersionNotSupported& e) {
    // The exception keeps the bare version text, so a caller need not cut it out of the message.
    EXPECT_EQ(e.Versao(), "3.99.99");
  }
}

TEST(ArquivoTissFactoryTest, AnEmptyTextFailsInTheXmlLayer) {
  const TArquivoTissFactory& factory = ArquivoTissFactory();
  // An empty text is reported by the XML exception, not as an unknown root or a missing version,
  // so a caller of this chain has to expect it besides the TISS errors.
  EXPECT_THROW(factory.GetNewArquivoTiss(xml::TXml::Create("")), xml::EEmptyXml);
}

}  // namespace
