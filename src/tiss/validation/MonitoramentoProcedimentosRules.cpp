/*
 * Walks the procedures in a guide's shared reading and adds errors tied to the element at fault;
 * an absent element is passed over without an error. The table code comes from the reading's
 * cache, so the rules that need it do not read it again. The amount rules are rows of one table
 * served by one class, and the package rules share a base that picks the procedures and hands
 * their items to CheckItens. The table at the end links the catalogue keys to the factories that
 * create the rules when the tree is built.
 */
#include <fmt/format.h>

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tiss/model/PtBrFormat.h"
#include "tiss/validation/DocumentsValidation.h"
#include "tiss/validation/MonitoramentoCampoRules.h"
#include "tiss/validation/TussValidation.h"

// The rules on the procedures of a monitoring guide and on the items of their packages: the
// reference table, group and code against the TUSS tables and against repetition, the
// quantities and values, the supplier's CNPJ, and the package items of tables 90 and 98. The
// look-ups are made at the guide's realisation date; a guide without one gets none of them.
namespace vexa::tiss::validation {
namespace {

using binding::IGuiaMonitoramento;
using binding::IProcedimentoMonitoramento;
using TValorDoProcedimento = xml::Node<double> (IProcedimentoMonitoramento::*)();
using TItensPacote = std::vector<std::shared_ptr<binding::IDetalhePacoteMonitoramento>>;

// The tables whose codes table 64 knows.
constexpr std::array<std::string_view, 4> kTabelasTuss{"18", "19", "20", "22"};
// The tables of the operator's own codes and of packages.
constexpr std::array<std::string_view, 3> kTabelasPropriasOuPacote{"00", "90", "98"};
// The only tables under which a procedure may carry package items; TPacoteValidation reports items
// found under another one.
constexpr std::array<std::string_view, 2> kTabelasDePacote{"90", "98"};
// The tables accepted for an item inside a package. "90" and "98" are left out, so a package
// listed as an item of another package is reported by field 077.
constexpr std::array<std::string_view, 5> kTabelasDeItemDePacote{"00", "18", "19", "20", "22"};

// An empty result means that the element is absent, and callers then skip their whole check. Only
// presence is tested: an element that is there yields whatever ValueOrDefault makes of its text.
std::optional<xml::TDate> DataRealizacao(TLeituraGuia& guia) {
  const auto& data = guia.Data(&IGuiaMonitoramento::DataRealizacao);
  if (!data.HasNode()) return std::nullopt;
  return data.ValueOrDefault();
}

// ---- 064 to 066: table, group and code ----

class TCampo064Validation final : public TCampoMonitoramentoValidation {
 public:
  using TCampoMonitoramentoValidation::TCampoMonitoramentoValidation;

 protected:
  // Checks the table code itself, as a term of table 87 in force at the realisation date. Whether
  // a procedure code belongs to that table is left to field 066.
  void Check(TLeituraGuia& guia) override {
    const auto dataRealizacao = DataRealizacao(guia);
    if (!dataRealizacao) return;
    for (TLeituraProcedimento& procedimento : guia.Procedimentos()) {
      // Asked before CodigoTabela, which reads through the identification.
      if (!procedimento.Identificacao()->HasNode()) continue;
      const auto& tabela = procedimento.CodigoTabela();
      if (!tabela.HasNode()) continue;
      TTussValidation tuss(TussManager(), *dataRealizacao, "87", tabela.ValueOrDefault());
      if (!tuss.IsValid()) {
        AddError("O código da tabela está inválido. " + tuss.ValidationMessage(), tabela.XmlNode());
      }
    }
  }
};

class TCampo065Validation final : public TCampoMonitoramentoValidation {
 public:
  using TCampoMonitoramentoValidation::TCampoMonitoramentoValidation;

 protected:
  // Makes three independent checks on each group code, so one element can collect three errors: a
  // group sent under table "00", unknown to table 63 and already used in the guide gets all of
  // them.
  void Check(TLeituraGuia& guia) override {
    const auto dataRealizacao = DataRealizacao(guia);
    if (!dataRealizacao) return;
    // Lives for one guide and holds the group alone, without its table: the same group under
    // tables "18" and "22" is a repetition here, unlike the codes of field 066.
    std::set<std::string> grupos;
    for (TLeituraProcedimento& procedimento : guia.Procedimentos()) {
      const auto& identificacao = procedimento.Identificacao();
      if (!identificacao->HasNode()) continue;
      const auto codigo = identificacao->Procedimento();
      if (!codigo->HasNode()) continue;
      const auto grupo = codigo->GrupoProcedimento();
      if (!grupo.HasNode()) continue;
      const std::string texto = grupo.ValueOrDefault();
      const auto& tabela = procedimento.CodigoTabela();
      // A missing table code skips only this check; the look-up and the repetition test below do
      // not depend on it.
      if (tabela.HasNode() && OneOf(tabela.ValueOrDefault(), kTabelasPropriasOuPacote)) {
        AddError(
            "Quando for utilizado código próprio da operadora, a forma de envio do procedimento "
            "ou item assistencial deve ser individualizada.",
            grupo.XmlNode());
      }
      TTussValidation tuss(TussManager(), *dataRealizacao, "63", texto);
      if (!tuss.IsValid()) {
        AddError("O código do grupo do procedimento está inválido. " + tuss.ValidationMessage(),
                 grupo.XmlNode());
      }
      // insert reports false when the group is already there, so the first occurrence passes and
      // each later one is reported: three equal groups give two errors.
      if (!grupos.insert(texto).second) {
        AddError(fmt::format("O grupo de procedimento {} está repetido nesse lançamento. Não pode "
                             "haver, em um mesmo lançamento, repetição de grupo de procedimento "
                             "ou item assistencial.",
                             texto),
                 grupo.XmlNode());
      }
    }
  }
};

class TCampo066Validation final : public TCampoMonitoramentoValidation {
 public:
  using TCampoMonitoramentoValidation::TCampoMonitoramentoValidation;

 protected:
  // Needs both the table code and the procedure code. A procedure sent by group has no code of its
  // own to check and is passed over.
  void Check(TLeituraGuia& guia) override {
    const auto dataRealizacao = DataRealizacao(guia);
    if (!dataRealizacao) return;
    // Keys are "table|code". The separator keeps pairs apart that would read alike when joined:
    // "1" with "82" gives "1|82", "18" with "2" gives "18|2".
    std::set<std::string> chaves;
    for (TLeituraProcedimento& procedimento : guia.Procedimentos()) {
      const auto& identificacao = procedimento.Identificacao();
      if (!identificacao->HasNode()) continue;
      const auto& tabela = procedimento.CodigoTabela();
      const auto procedimentoCodigo = identificacao->Procedimento();
      if (!tabela.HasNode() || !procedimentoCodigo->HasNode()) continue;
      const auto codigo = procedimentoCodigo->CodigoProcedimento();
      if (!codigo.HasNode()) continue;
      const std::string tabelaTexto = tabela.ValueOrDefault();
      const std::string codigoTexto = codigo.ValueOrDefault();
      // Codes of other tables, such as "00" or "90", are not looked up, but they still take part
      // in the repetition test below.
      if (OneOf(tabelaTexto, kTabelasTuss)) {
        TTuss64Validation tuss(TussManager(), *dataRealizacao, tabelaTexto, codigoTexto);
        if (!tuss.IsValid()) {
          AddError("O código do procedimento está inválido. " + tuss.ValidationMessage(),
                   codigo.XmlNode());
        }
      }
      // The same code under two tables is no repetition.
      if (!chaves.insert(tabelaTexto + "|" + codigoTexto).second) {
        AddError(fmt::format("O código de procedimento {} da tabela {} está repetido nesse "
                             "lançamento. Não pode haver, em um mesmo lançamento, repetição de "
                             "códigos de procedimento ou item assistencial da mesma tabela de "
                             "referência.",
                             codigoTexto, tabelaTexto),
                 codigo.XmlNode());
      }
    }
  }
};

// ---- 070 to 074, 085: quantities and values ----

enum class TLimite { MaiorQueZero, NaoNegativo };

// One amount rule as data. Valor serves both to read the amount and as the key under which the
// reading caches it, and Limite decides whether zero passes.
struct TQuantiaRegra {
  std::string_view Campo;
  TValorDoProcedimento Valor;
  TLimite Limite;
  // {} the element's text as written.
  std::string_view Reason;
};

// A further amount field needs a row here and an entry with TQuantiaValidation in kRules. Each
// Reason is a format string that receives a single argument, so one asking for a second would
// throw when the error is written.
const TQuantiaRegra kQuantias[] = {
    {"070", &IProcedimentoMonitoramento::QuantidadeInformada, TLimite::MaiorQueZero,
     "O valor da quantidade informada de procedimentos deve ser maior que zero. Porém o valor {} "
     "foi encontrado."},
    {"071", &IProcedimentoMonitoramento::ValorInformado, TLimite::NaoNegativo,
     "O valor informado do procedimento deve ser maior ou igual a zero. Porém o valor {} foi "
     "encontrado."},
    {"072", &IProcedimentoMonitoramento::QuantidadePaga, TLimite::NaoNegativo,
     "A quantidade paga de procedimentos deve ser maior ou igual a zero. Porém o valor {} foi "
     "encontrado."},
    {"073", &IProcedimentoMonitoramento::ValorPagoProc, TLimite::NaoNegativo,
     "O valor pago do procedimento deve ser maior ou igual a zero. Porém o valor {} foi "
     "encontrado."},
    {"074", &IProcedimentoMonitoramento::ValorPagoFornecedor, TLimite::NaoNegativo,
     "O valor pago diretamente ao fornecedor deve ser maior ou igual a zero. Porém o valor {} foi "
     "encontrado."},
    {"085", &IProcedimentoMonitoramento::ValorCoParticipacao, TLimite::NaoNegativo,
     "O valor da coparticipação deve ser maior ou igual a zero. Porém o valor {} foi encontrado."},
};

// One class for all rows of kQuantias. The base receives the rule's key together with the table,
// and CheckRow is handed the row to apply.
class TQuantiaValidation final : public TCampoTabelaValidation<TQuantiaRegra> {
 public:
  TQuantiaValidation(std::string_view key, const TGuiaMonitoramentoContext& context)
      : TCampoTabelaValidation(key, context, kQuantias) {}

 protected:
  void CheckRow(TLeituraGuia& guia, const TQuantiaRegra& regra) override {
    for (TLeituraProcedimento& procedimento : guia.Procedimentos()) {
      const auto& valor = procedimento.Valor(regra.Valor);
      if (!valor.HasNode()) continue;
      // A text that is no number reads as 0.
      const double quantia = valor.ValueOrDefault();
      // Zero is the only value on which the two limits differ: 0 is reported for field 070 and
      // passes for field 071, while -0.5 is reported for both.
      if (quantia > 0 || (quantia == 0 && regra.Limite == TLimite::NaoNegativo)) continue;
      // fmt::runtime is needed because the text comes from the table and cannot be checked when
      // compiling. The written text is shown instead of the parsed number, so the user can find it
      // in the file.
      AddError(fmt::format(fmt::runtime(regra.Reason), WrittenText(valor.XmlNode())),
               valor.XmlNode());
    }
  }
};

// ---- 075: the supplier's CNPJ ----

class TCampo075Validation final : public TCampoMonitoramentoValidation {
 public:
  using TCampoMonitoramentoValidation::TCampoMonitoramentoValidation;

 protected:
  // Needs no realisation date, so it also runs on guides without one. The CNPJ is read straight
  // from the binding, as the shared reading keeps no copy of it.
  void Check(TLeituraGuia& guia) override {
    for (TLeituraProcedimento& procedimento : guia.Procedimentos()) {
      const auto cnpj = procedimento.Procedimento().CNPJFornecedor();
      // An absent CNPJ is accepted; an element that is present must hold a valid number.
      if (!cnpj.HasNode() || TDocumentsValidation::IsValidCnpj(cnpj.ValueOrDefault())) continue;
      AddError(fmt::format("O CNPJ do fornecedor do item assistencial está inválido. Valor "
                           "encontrado: {}.",
                           cnpj.ValueOrDefault()),
               cnpj.XmlNode());
    }
  }
};

// ---- 077 to 079: package items ----

// Only procedures of tables 90 and 98 carry packages; their items are checked by each rule.
class TPacoteValidation : public TCampoMonitoramentoValidation {
 public:
  // usaDataRealizacao is true for rules that look codes up by date. Such a rule skips a guide
  // without the date entirely, including the error on misplaced packages; the others run
  // regardless.
  TPacoteValidation(std::string_view key, const TGuiaMonitoramentoContext& context,
                    bool usaDataRealizacao)
      : TCampoMonitoramentoValidation(key, context), FUsaDataRealizacao(usaDataRealizacao) {}

 protected:
  // Final, so that the choice of procedures stays the same for all package rules. Since each of
  // them runs this loop, items under table "22" are reported by fields 077, 078 and 079 alike,
  // once per procedure and rule.
  void Check(TLeituraGuia& guia) final {
    const auto dataRealizacao = FUsaDataRealizacao ? DataRealizacao(guia) : std::nullopt;
    if (FUsaDataRealizacao && !dataRealizacao) return;
    for (TLeituraProcedimento& procedimento : guia.Procedimentos()) {
      if (!procedimento.Identificacao()->HasNode()) continue;
      const auto& tabela = procedimento.CodigoTabela();
      if (!tabela.HasNode()) continue;
      const auto pacote = procedimento.Procedimento().DetalhePacote();
      const int count = pacote->Count();
      // Without items there is nothing to check, and the GetItem(0) below relies on there being at
      // least one.
      if (count == 0) continue;
      if (!OneOf(tabela.ValueOrDefault(), kTabelasDePacote)) {
        AddError(fmt::format("Pacotes só deverão ser informados quando o campo 064 for igual a 90 "
                             "ou 98. Quantidade de pacote(s) encontrado(s): {}",
                             TPtBrFormat::Count(count)),
                 pacote->GetItem(0)->Node());
        // The items of a misplaced package are not examined further; the error on the first item
        // stands for all of them.
        continue;
      }
      // The default date is passed only to rules that asked for none, because a missing date has
      // already ended the check for the others.
      CheckItens(pacote->AsReadOnlyList(), dataRealizacao.value_or(xml::TDate{}));
    }
  }
  // Called once for each procedure of table 90 or 98 with at least one item, so whatever an
  // override keeps in local variables covers exactly one package.
  virtual void CheckItens(const TItensPacote& itens, const xml::TDate& dataRealizacao) = 0;

 private:
  bool FUsaDataRealizacao;
};

class TCampo077Validation final : public TPacoteValidation {
 public:
  TCampo077Validation(std::string_view key, const TGuiaMonitoramentoContext& context)
      : TPacoteValidation(key, context, false) {}

 protected:
  // Compares the code as text with the accepted list, without a look-up, which is why no date is
  // needed. An item without a table code is passed over.
  void CheckItens(const TItensPacote& itens, const xml::TDate&) override {
    for (const auto& item : itens) {
      const auto tabela = item->CodigoTabela();
      if (!tabela.HasNode() || OneOf(tabela.ValueOrDefault(), kTabelasDeItemDePacote)) continue;
      AddError(
          "O código da tabela do item do pacote deve ser preenchido com um dos seguintes códigos "
          "possíveis: \"00\", \"18\", \"19\", \"20\" ou \"22\".",
          tabela.XmlNode());
    }
  }
};

class TCampo078Validation final : public TPacoteValidation {
 public:
  TCampo078Validation(std::string_view key, const TGuiaMonitoramentoContext& context)
      : TPacoteValidation(key, context, true) {}

 protected:
  // Does for the items of a package what field 066 does for the procedures of a guide. An item
  // lacking its table or its code is passed over, and the same code may appear in two packages of
  // one guide.
  void CheckItens(const TItensPacote& itens, const xml::TDate& dataRealizacao) override {
    // Repetition counts within one package.
    std::set<std::string> chaves;
    for (const auto& item : itens) {
      const auto tabela = item->CodigoTabela();
      const auto codigo = item->CodigoProcedimento();
      if (!tabela.HasNode() || !codigo.HasNode()) continue;
      const std::string tabelaTexto = tabela.ValueOrDefault();
      const std::string codigoTexto = codigo.ValueOrDefault();
      // Items of table "00" skip the look-up but still count for the repetition test.
      if (OneOf(tabelaTexto, kTabelasTuss)) {
        TTuss64Validation tuss(TussManager(), dataRealizacao, tabelaTexto, codigoTexto);
        if (!tuss.IsValid()) {
          AddError("O código do procedimento que compõe o pacote está inválido. " +
                       tuss.ValidationMessage(),
                   codigo.XmlNode());
        }
      }
      // The second "22|123" in a package is reported, whereas "18|123" beside "22|123" is not.
      if (!chaves.insert(tabelaTexto + "|" + codigoTexto).second) {
        AddError(fmt::format("O código de procedimento {} da tabela {} está repetido no pacote. "
                             "Não pode haver, em um mesmo pacote, repetição de códigos de "
                             "procedimento ou item assistencial da mesma tabela de referência "
                             "(campo 077).",
                             codigoTexto, tabelaTexto),
                 codigo.XmlNode());
      }
    }
  }
};

class TCampo079Validation final : public TPacoteValidation {
 public:
  TCampo079Validation(std::string_view key, const TGuiaMonitoramentoContext& context)
      : TPacoteValidation(key, context, false) {}

 protected:
  void CheckItens(const TItensPacote& itens, const xml::TDate&) override {
    for (const auto& item : itens) {
      const auto quantidade = item->Quantidade();
      // Zero is allowed and only a negative quantity is reported: 0 passes, -1 does not.
      if (!quantidade.HasNode() || quantidade.ValueOrDefault() >= 0) continue;
      AddError(fmt::format("A quantidade do procedimento ou item assistencial que compõe o pacote "
                           "deve ser maior ou igual a zero. Porém o valor {} foi encontrado.",
                           WrittenText(quantidade.XmlNode())),
               quantidade.XmlNode());
    }
  }
};

// Keys are what follows the guide prefix, without the name of a sub-group, even for the package
// fields. The order here does not set the order in which rules run, which comes from the
// catalogue. Six keys share TQuantiaValidation and differ only by the key passed to it.
const TGuiaMonitoramentoRuleEntry kRules[] = {
    {"campo064", NewGuiaMonitoramentoRule<TCampo064Validation>},
    {"campo065", NewGuiaMonitoramentoRule<TCampo065Validation>},
    {"campo066", NewGuiaMonitoramentoRule<TCampo066Validation>},
    {"campo070", NewGuiaMonitoramentoRule<TQuantiaValidation>},
    {"campo071", NewGuiaMonitoramentoRule<TQuantiaValidation>},
    {"campo072", NewGuiaMonitoramentoRule<TQuantiaValidation>},
    {"campo073", NewGuiaMonitoramentoRule<TQuantiaValidation>},
    {"campo074", NewGuiaMonitoramentoRule<TQuantiaValidation>},
    {"campo075", NewGuiaMonitoramentoRule<TCampo075Validation>},
    {"campo085", NewGuiaMonitoramentoRule<TQuantiaValidation>},
    {"campo077", NewGuiaMonitoramentoRule<TCampo077Validation>},
    {"campo078", NewGuiaMonitoramentoRule<TCampo078Validation>},
    {"campo079", NewGuiaMonitoramentoRule<TCampo079Validation>},
};

}  // namespace

// The span views a constant array that lasts as long as the program, so callers may keep it.
std::span<const TGuiaMonitoramentoRuleEntry> ProcedimentosCampoRules() {
  return kRules;
}

}  // namespace vexa::tiss::validation
