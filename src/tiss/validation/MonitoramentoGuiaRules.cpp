/*
 * Maps field keys such as "campo031" to factories, and checks one field of one guide with each
 * rule object made. Fields 010 and 014 to 016 have classes of their own; the others share four
 * classes driven by tables, where the last three digits of the key pick the rows. A check reads
 * the elements through the TLeituraGuia it is handed, stays silent when something it depends on is
 * missing, and reports through AddError or AddErrorWithFix. The rules do not see each other's
 * results, so related fields stay apart only through the conditions written in the checks and
 * rows.
 */
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

#include "tiss/validation/DocumentsValidation.h"
#include "tiss/validation/MonitoramentoCampoRules.h"

// The rules on the fields of a monitoring guide outside its values and procedures: the
// provider's TISS version, the executing provider, the beneficiary, the guide numbers, the dates
// of the guide's life and the attendance fields that only some kinds of guide carry.
namespace vexa::tiss::validation {
namespace {

using binding::IGuiaMonitoramento;
using TTextoDaGuia = xml::Node<std::string> (IGuiaMonitoramento::*)();
using TDataDaGuia = xml::Node<xml::TDate> (IGuiaMonitoramento::*)();

// Serves both as the text to compare with and as the value that the fix writes, so a fixed element
// passes its own check. The comparison is by text: nineteen zeros are not a match.
constexpr std::string_view kVinteZeros = "00000000000000000000";
// The origin of a reimbursed guide.
constexpr std::string_view kReembolso = "4";

// ---- 010: the provider's TISS version, outside reimbursements ----

class TCampo010Validation final : public TCampoMonitoramentoValidation {
 public:
  using TCampoMonitoramentoValidation::TCampoMonitoramentoValidation;

 protected:
  // Speaks only when the guide states an origin other than "4" and has no version element. With
  // origin "1" and no version there is one error; with origin "4", or with no origin element,
  // there is none.
  void Check(TLeituraGuia& guia) override {
    const auto& origem = guia.Texto(&IGuiaMonitoramento::OrigemEventoAtencao);
    if (!origem.HasNode() || origem.ValueOrDefault() == kReembolso) return;
    // Only the presence of the element counts here; its content is not looked at.
    if (guia.Guia().VersaoTissPrestador().HasNode()) return;
    // The missing element has no position of its own, so the message borrows that of the
    // operator's guide number and leaves the excerpt out, as that element is not the one at fault.
    AddError(
        "A versão TISS utilizada pelo prestador não foi informada, conforme tabela de domínio nº "
        "69. ",
        guia.Texto(&IGuiaMonitoramento::NumeroGuiaOperadora).XmlNode(), TExcerpt::Without);
  }
};

// ---- 014, 015: the executing provider ----

class TCampo014Validation final : public TCampoMonitoramentoValidation {
 public:
  using TCampoMonitoramentoValidation::TCampoMonitoramentoValidation;

 protected:
  // The identifier decides which document the number must be: "1" a CNPJ, "2" a CPF. Without the
  // provider, the identifier or the number there is nothing to judge. The accessor's result is
  // used without a null test: absence is asked through HasNode.
  void Check(TLeituraGuia& guia) override {
    const auto executante = guia.Guia().ContratadoExecutante();
    if (!executante->HasNode()) return;
    const auto identificador = executante->IdentificadorExecutante();
    const auto codigo = executante->CodigoCnpjCpf();
    if (!identificador.HasNode() || !codigo.HasNode()) return;
    const std::string tipo = identificador.ValueOrDefault();
    const std::string numero = codigo.ValueOrDefault();
    std::string_view documento;
    if (tipo == "1" && !TDocumentsValidation::IsValidCnpj(numero)) {
      documento = "CNPJ";
    } else if (tipo == "2" && !TDocumentsValidation::IsValidCpf(numero)) {
      documento = "CPF";
    } else {
      // Reached by a valid number and also by any identifier other than "1" or "2", so the message
      // below is never built with an empty document name.
      return;
    }
    AddError(fmt::format("O {} informado do prestador executante está inválido.", documento),
             codigo.XmlNode());
  }
};

class TCampo015Validation final : public TCampoMonitoramentoValidation {
 public:
  using TCampoMonitoramentoValidation::TCampoMonitoramentoValidation;

 protected:
  void Check(TLeituraGuia& guia) override {
    const auto executante = guia.Guia().ContratadoExecutante();
    if (!executante->HasNode()) return;
    const auto municipio = executante->MunicipioExecutante();
    // The order matters: the TUSS look-up runs only for a municipality that the guide gives, so a
    // missing element is neither looked up nor reported.
    if (!municipio.HasNode() || TussManager().ExisteCidade(municipio.ValueOrDefault())) return;
    AddError("O código IBGE do município de localização do prestador executante está inválido.",
             municipio.XmlNode());
  }
};

// ---- 016 to 019: the beneficiary ----

class TCampo016Validation final : public TCampoMonitoramentoValidation {
 public:
  using TCampoMonitoramentoValidation::TCampoMonitoramentoValidation;

 protected:
  // Walks from beneficiary to identification to card number and stops quietly at the first missing
  // level. A missing card is left to fields 017 to 019, which test the presence of the same
  // element. The two sides therefore never speak together: a card element that is there, even with
  // a bad number, is judged here and silences the other three.
  void Check(TLeituraGuia& guia) override {
    const auto beneficiario = guia.Guia().Beneficiario();
    if (!beneficiario->HasNode()) return;
    const auto identificacao = beneficiario->IdentificacaoBeneficiario();
    if (!identificacao->HasNode()) return;
    const auto cartao = identificacao->NumeroCartaoNacionalSaude();
    if (!cartao.HasNode() || TDocumentsValidation::IsValidCNS(cartao.ValueOrDefault())) return;
    AddError(fmt::format("O número do cartão nacional de saúde \"{}\" está inválido.",
                         cartao.ValueOrDefault()),
             cartao.XmlNode());
  }
};

// A beneficiary without a card number gives sex, birth date and residence, where the version
// places them: in the no-card group, or in the identification itself when the version has no
// such group.
enum class TVerificacaoSemCartao { Nenhuma, NascimentoAteRealizacao, MunicipioConhecido };

// One row for each field that stands in for the card number. Valor returns the element and not its
// text, so a null result means "not given" and any other result is also the place the error points
// at. It is a plain function pointer, so the lambdas in the table cannot capture anything.
struct TSemCartaoRegra {
  std::string_view Campo;
  xml::IXmlNodePtr (*Valor)(binding::IDadosSemCartaoMonitoramento& dados);
  std::string_view Ausente;
  // What is checked of the value when it is given.
  TVerificacaoSemCartao Verificacao;
  // Left empty in a row whose Verificacao is Nenhuma, since that case returns before the text is
  // used; a row with any other check needs it.
  std::string_view Invalido;
};

const TSemCartaoRegra kSemCartao[] = {
    {"017", [](binding::IDadosSemCartaoMonitoramento& dados) { return dados.Sexo().XmlNode(); },
     "Caso o cartão nacional de saúde não seja informado, é necessário informar o sexo do "
     "beneficiário.",
     TVerificacaoSemCartao::Nenhuma, ""},
    {"018",
     [](binding::IDadosSemCartaoMonitoramento& dados) { return dados.DataNascimento().XmlNode(); },
     "Caso o cartão nacional de saúde não seja informado, é necessário informar a data de "
     "nascimento do beneficiário.",
     TVerificacaoSemCartao::NascimentoAteRealizacao,
     "A data de nascimento do beneficiário deve ser menor ou igual à data de realização do "
     "procedimento."},
    {"019",
     [](binding::IDadosSemCartaoMonitoramento& dados) {
       return dados.MunicipioResidencia().XmlNode();
     },
     "Caso o cartão nacional de saúde não seja informado, é necessário informar o município de "
     "residência do beneficiário.",
     TVerificacaoSemCartao::MunicipioConhecido,
     "O código IBGE do município de residência do beneficiário está inválido."},
};

class TDadosSemCartaoValidation final : public TCampoTabelaValidation<TSemCartaoRegra> {
 public:
  // The base class keeps the rows whose Campo equals the end of the key: a key ending in
  // "campo018" keeps only the birth date row. It stores pointers to the rows, which is sound
  // because the table has static storage. A key that matches no row throws std::logic_error at
  // construction.
  TDadosSemCartaoValidation(std::string_view key, const TGuiaMonitoramentoContext& context)
      : TCampoTabelaValidation(key, context, kSemCartao) {}

 protected:
  // Applies only to an identified beneficiary without a card element. It first asks whether the
  // value is there, then runs the row's own check on it, so a row gives at most one message.
  void CheckRow(TLeituraGuia& guia, const TSemCartaoRegra& regra) override {
    const auto beneficiario = guia.Guia().Beneficiario();
    if (!beneficiario->HasNode()) return;
    const auto identificacao = beneficiario->IdentificacaoBeneficiario();
    if (!identificacao->HasNode() || identificacao->NumeroCartaoNacionalSaude().HasNode()) return;
    const auto dados = identificacao->DadosSemCartao();
    const xml::IXmlNodePtr valor = regra.Valor(*dados);
    // The value is looked for before the group is, because some versions have no group and the
    // value can then exist while dados has no node. When the value is missing, the error shows the
    // group with its excerpt if there is one, and otherwise just the position of the
    // identification.
    if (!valor) {
      if (dados->HasNode()) {
        AddError(std::string(regra.Ausente), dados->Node());
      } else {
        AddError(std::string(regra.Ausente), identificacao->Node(), TExcerpt::Without);
      }
      return;
    }
    switch (regra.Verificacao) {
      case TVerificacaoSemCartao::Nenhuma:
        return;
      case TVerificacaoSemCartao::NascimentoAteRealizacao: {
        const auto& realizacao = guia.Data(&IGuiaMonitoramento::DataRealizacao);
        // Without a service date there is nothing to compare with. Equal dates pass, as for a
        // newborn: born and treated on 5 March is accepted, while a birth date of 6 March with
        // service on the 5th is reported.
        if (realizacao.HasNode() &&
            dados->DataNascimento().ValueOrDefault() > realizacao.ValueOrDefault()) {
          AddError(std::string(regra.Invalido), valor);
        }
        return;
      }
      case TVerificacaoSemCartao::MunicipioConhecido:
        // The code is looked up as written in the element, and one that the look-up does not know
        // is an error at that element.
        if (!TussManager().ExisteCidade(WrittenText(valor))) {
          AddError(std::string(regra.Invalido), valor);
        }
        return;
    }
  }
};

// ---- 023 to 025: twenty zeros where the origin asks for them ----

enum class TOrigem { Reembolso, OutraQueReembolso };
// The state that a row reports as an error, not the one it asks for.
enum class TValor { VinteZeros, OutroQueVinteZeros };

// A row reads as "for this origin, finding this value is an error". Rows of one field may cover
// opposite origins, as the two of 025 do; a guide has one origin, so at most one of them can fire.
struct TVinteZerosRegra {
  std::string_view Campo;
  TTextoDaGuia Elemento;
  // The origin the row applies to, and the value that it reports.
  TOrigem Origem;
  TValor Achado;
  std::string_view Reason;
  // The row offers the fix that writes twenty zeros.
  bool Corrige;
};

// The last row has no fix because it only knows which value is wrong: any text but the twenty
// zeros would satisfy it, and the rule cannot tell the right one.
const TVinteZerosRegra kVinteZerosRegras[] = {
    {"023", &IGuiaMonitoramento::NumeroGuiaPrestador, TOrigem::Reembolso,
     TValor::OutroQueVinteZeros,
     "Quando a origem da guia for igual a 4 (reembolso), o campo número da guia no prestador deve "
     "ser preenchido com \"00000000000000000000\" (20 zeros).",
     true},
    {"024", &IGuiaMonitoramento::NumeroGuiaOperadora, TOrigem::Reembolso,
     TValor::OutroQueVinteZeros,
     "Quando a origem da guia for igual a 4 (reembolso), o campo número da guia na operadora deve "
     "ser preenchido com \"00000000000000000000\" (20 zeros).",
     true},
    {"025", &IGuiaMonitoramento::IdentificacaoReembolso, TOrigem::OutraQueReembolso,
     TValor::OutroQueVinteZeros,
     "Quando a origem da conta for igual a 1 (Rede contratada, referenciada ou credenciada), 2 "
     "(Rede própria - cooperados) ou 3 (Rede própria - demais prestadores), o campo "
     "identificação do reembolso deve ser preenchido com \"00000000000000000000\" (20 zeros).",
     true},
    {"025", &IGuiaMonitoramento::IdentificacaoReembolso, TOrigem::Reembolso, TValor::VinteZeros,
     "Quando a origem da conta for igual a 4 (Reembolso), o campo identificação do reembolso deve "
     "ser diferente de \"00000000000000000000\" (20 zeros).",
     false},
};

class TVinteZerosValidation final : public TCampoTabelaValidation<TVinteZerosRegra> {
 public:
  TVinteZerosValidation(std::string_view key, const TGuiaMonitoramentoContext& context)
      : TCampoTabelaValidation(key, context, kVinteZerosRegras) {}

 protected:
  // Two comparisons must both agree with the row. Take field 023 with origin "4" and number "123":
  // the origin is a reimbursement as the row asks, the value is not twenty zeros, which is what
  // the row reports, so the error comes with its fix. With twenty zeros the second comparison
  // stops it.
  void CheckRow(TLeituraGuia& guia, const TVinteZerosRegra& regra) override {
    const auto& elemento = guia.Texto(regra.Elemento);
    const auto& origem = guia.Texto(&IGuiaMonitoramento::OrigemEventoAtencao);
    if (!elemento.HasNode() || !origem.HasNode()) return;
    const bool reembolso = origem.ValueOrDefault() == kReembolso;
    // Any origin text other than "4" falls on the other side, not just "1", "2" and "3".
    if (reembolso != (regra.Origem == TOrigem::Reembolso)) return;
    const bool vinteZeros = elemento.ValueOrDefault() == kVinteZeros;
    if (vinteZeros != (regra.Achado == TValor::VinteZeros)) return;
    if (regra.Corrige) {
      AddErrorWithFix(std::string(regra.Reason), elemento.XmlNode(), std::string(kVinteZeros));
    } else {
      AddError(std::string(regra.Reason), elemento.XmlNode());
    }
  }
};

// ---- 029 to 033, 080: the dates of the guide's life ----

enum class TVerificacaoData {
  // Strictly before the reference date.
  AnteriorADataAtual,
  // On or after another date of the guide.
  NaoAnteriorA,
  // For an inclusion, in the month of the file's competence.
  NaCompetencia,
};

struct TDataRegra {
  std::string_view Campo;
  TDataDaGuia Data;
  TVerificacaoData Verificacao;
  // Read only by the NaoAnteriorA check and null in the other rows. A NaoAnteriorA row must set
  // it, since Fires passes it on without a test.
  TDataDaGuia Limite;
  std::string_view Reason;
};

// Together the rows ask for 030 <= 031 and for 029 <= 032 <= 033, besides the limit each date has
// against the reference date. The rows of one field are independent, so one date can get two
// errors: with a reference of 10 May, billing starting on 20 May and a period ending on 15 May,
// both rows of 031 fire.
const TDataRegra kDatas[] = {
    {"029", &IGuiaMonitoramento::DataRealizacao, TVerificacaoData::AnteriorADataAtual, nullptr,
     "A data de realização deve ser anterior à data atual."},
    {"030", &IGuiaMonitoramento::DataInicialFaturamento, TVerificacaoData::AnteriorADataAtual,
     nullptr, "A data de início do faturamento deve ser anterior à data atual."},
    {"031", &IGuiaMonitoramento::DataFimPeriodo, TVerificacaoData::AnteriorADataAtual, nullptr,
     "A data final do período deve ser anterior à data atual."},
    {"031", &IGuiaMonitoramento::DataFimPeriodo, TVerificacaoData::NaoAnteriorA,
     &IGuiaMonitoramento::DataInicialFaturamento,
     "A data final do período deve ser maior ou igual à data de início do faturamento."},
    {"032", &IGuiaMonitoramento::DataProtocoloCobranca, TVerificacaoData::AnteriorADataAtual,
     nullptr, "A data do protocolo da cobrança deve ser anterior à data atual."},
    {"032", &IGuiaMonitoramento::DataProtocoloCobranca, TVerificacaoData::NaoAnteriorA,
     &IGuiaMonitoramento::DataRealizacao,
     "A data do protocolo da cobrança deve ser maior ou igual à data de realização."},
    {"033", &IGuiaMonitoramento::DataPagamento, TVerificacaoData::AnteriorADataAtual, nullptr,
     "A data do pagamento deve ser anterior à data atual."},
    {"033", &IGuiaMonitoramento::DataPagamento, TVerificacaoData::NaoAnteriorA,
     &IGuiaMonitoramento::DataProtocoloCobranca,
     "A data do pagamento deve ser maior ou igual à data do protocolo de cobrança."},
    {"080", &IGuiaMonitoramento::DataProcessamentoGuia, TVerificacaoData::AnteriorADataAtual,
     nullptr, "A data do processamento da guia deve ser anterior à data atual."},
    {"080", &IGuiaMonitoramento::DataProcessamentoGuia, TVerificacaoData::NaCompetencia, nullptr,
     "Quando o indicador do tipo de registro for igual a 1 (inclusão), o mês e o ano da data de "
     "processamento devem ser iguais ao mês e ao ano da competência dos dados."},
};

class TDataValidation final : public TCampoTabelaValidation<TDataRegra> {
 public:
  TDataValidation(std::string_view key, const TGuiaMonitoramentoContext& context)
      : TCampoTabelaValidation(key, context, kDatas) {}

 protected:
  void CheckRow(TLeituraGuia& guia, const TDataRegra& regra) override {
    const auto& data = guia.Data(regra.Data);
    // A date that is not given is never an error here; these rows only judge dates that are
    // present.
    if (!data.HasNode()) return;
    const xml::TDate valor = data.ValueOrDefault();
    if (Fires(guia, regra, valor)) AddError(std::string(regra.Reason), data.XmlNode());
  }

 private:
  bool Fires(TLeituraGuia& guia, const TDataRegra& regra, const xml::TDate& valor) const {
    switch (regra.Verificacao) {
      // The date is taken at midnight. With a reference of 10 May at 08:00, the 11th is an error
      // and the 10th is not; with a reference of exactly 10 May at 00:00, the 10th is an error
      // too.
      case TVerificacaoData::AnteriorADataAtual:
        // A date has no time of day; the reference may have one.
        return xml::TDateTime{valor, {}} >= Context().DataAtual;
      // Equal dates pass, and so does a date whose counterpart is missing from the guide.
      case TVerificacaoData::NaoAnteriorA: {
        const auto& limite = guia.Data(regra.Limite);
        return limite.HasNode() && valor < limite.ValueOrDefault();
      }
      // Applies only to record type "1" and only when the context has a competence. The date is
      // written as four digits of year and two of month and compared as text, so 7 March 2024
      // becomes "202403" and differs from a competence of "202402". The zero padding is needed:
      // without it March would give "20243".
      case TVerificacaoData::NaCompetencia: {
        const auto& tipoRegistro = guia.Texto(&IGuiaMonitoramento::TipoRegistro);
        if (!tipoRegistro.HasNode() || tipoRegistro.ValueOrDefault() != "1" ||
            Context().Competencia.empty()) {
          return false;
        }
        return fmt::format("{:04}{:02}", valor.Year, valor.Month) != Context().Competencia;
      }
    }
    // Every listed check returns above; this line only covers a value outside the enumeration.
    return false;
  }
};

// ---- 034 to 049: attendance fields that only some kinds of guide carry ----

struct TAtendimentoRegra {
  // Must equal the last three characters of a rule key, or the row is never picked.
  std::string_view Campo;
  TTextoDaGuia Elemento;
  // The guide types that may carry the element, and those that must outside reimbursements.
  std::vector<std::string_view> TiposPermitidos;
  // Each of these types must also be among TiposPermitidos. A type listed only here would get an
  // error when the element is present and another when it is missing, with no way to satisfy both.
  std::vector<std::string_view> TiposObrigatorios;
  // Whether each check needs the origin element; an absent origin is no reimbursement.
  bool OrigemNoExcedente;
  // Where this is false, a required element is reported even on a guide without an origin. A row
  // that sets AusenteNaOrigem should set this too, as field 034 does; the origin element then
  // exists whenever the message points at it.
  bool OrigemNoAusente;
  // A missing element is reported at the origin element (no excerpt), else at no position.
  bool AusenteNaOrigem;
  std::string_view Excedente;
  std::string_view Ausente;
};

// Field 039 shows how a row works, with origin "1". A guide of type "2" that carries the element
// gets the Excedente text; a guide of type "3" without it gets the Ausente text; type "3" with it
// gets nothing. With origin "4", type "3" without the element is accepted as well.
const TAtendimentoRegra kAtendimento[] = {
    {"034",
     &IGuiaMonitoramento::TipoConsulta,
     {"1", "2"},
     {"1"},
     false,
     true,
     true,
     "O tipo da consulta só deverá ser informado quando o tipo da guia for igual a 1 (Consulta) "
     "ou 2 (SP/SADT) e a origem da guia for igual a 1 (rede contratada, referenciada ou "
     "credenciada), 2 (rede própria - cooperados) ou 3 (rede própria - demais prestadores).",
     "Tipo de consulta não informado. O tipo da consulta deverá ser informado quando o tipo da "
     "guia for igual a 1 (Consulta) ou 2 (SP/SADT) e a origem da guia for igual a 1 (rede "
     "contratada, referenciada ou credenciada), 2 (rede própria - cooperados) ou 3 (rede própria "
     "- demais prestadores)."},
    {"038",
     &IGuiaMonitoramento::CaraterAtendimento,
     {"2", "3"},
     {"2", "3"},
     false,
     false,
     false,
     "O caráter do atendimento só deverá ser informado quando o tipo da guia for igual a 2 "
     "(SP/SADT) ou 3 (Internação) e a origem da guia for igual a 1 (rede contratada, referenciada "
     "ou credenciada), 2 (rede própria - cooperados) ou 3 (rede própria - demais prestadores).",
     "Caráter do atendimento não informado. O caráter do atendimento deverá ser informado quando "
     "o tipo da guia for igual a 2 (SP/SADT) ou 3 (Internação) e a origem da guia for igual a 1 "
     "(rede contratada, referenciada ou credenciada), 2 (rede própria - cooperados) ou 3 (rede "
     "própria - demais prestadores)."},
    {"039",
     &IGuiaMonitoramento::TipoInternacao,
     {"3"},
     {"3"},
     true,
     true,
     false,
     "O tipo de internação só deverá ser informado quando o tipo da guia for igual a 3 "
     "(Internação) e a origem da guia for igual a 1 (rede contratada, referenciada ou "
     "credenciada), 2 (rede própria - cooperados) ou 3 (rede própria - demais prestadores).",
     "Tipo de internação não informado. O tipo de internação deverá ser informado quando o tipo "
     "da guia for 3 (Internação) e a origem da guia for igual a 1 (rede contratada, referenciada "
     "ou credenciada), 2 (rede própria - cooperados) ou 3 (rede própria - demais prestadores)."},
    {"040",
     &IGuiaMonitoramento::RegimeInternacao,
     {"3"},
     {"3"},
     true,
     true,
     false,
     "O regime de internação só deverá ser informado quando o tipo da guia for igual a 3 "
     "(Internação) e a origem da guia for igual a 1 (rede contratada, referenciada ou "
     "credenciada), 2 (rede própria - cooperados) ou 3 (rede própria - demais prestadores).",
     "Regime de internação não informado. O regime de internação deverá ser informado quando o "
     "tipo da guia for 3 (Internação) e a origem da guia for igual a 1 (rede contratada, "
     "referenciada ou credenciada), 2 (rede própria - cooperados) ou 3 (rede própria - demais "
     "prestadores)."},
    {"045",
     &IGuiaMonitoramento::TipoAtendimento,
     {"2"},
     {"2"},
     true,
     true,
     false,
     "O tipo de atendimento só deverá ser informado quando o tipo da guia for igual a 2 "
     "(SP/SADT) e a origem da guia for igual a 1 (rede contratada, referenciada ou credenciada), "
     "2 (rede própria - cooperados) ou 3 (rede própria - demais prestadores).",
     "Tipo de atendimento não informado. O tipo de atendimento deverá ser informado quando o "
     "tipo da guia for 2 (SP/SADT) e a origem da guia for igual a 1 (rede contratada, "
     "referenciada ou credenciada), 2 (rede própria - cooperados) ou 3 (rede própria - demais "
     "prestadores)."},
    {"046",
     &IGuiaMonitoramento::TipoFaturamento,
     {"3", "4"},
     {"3", "4"},
     true,
     true,
     false,
     "O tipo de faturamento só deverá ser informado quando o tipo da guia for igual a 3 "
     "(Internação) ou 4 (Odonto) e a origem da guia for igual a 1 (rede contratada, referenciada "
     "ou credenciada), 2 (rede própria - cooperados) ou 3 (rede própria - demais prestadores).",
     "Tipo de faturamento não informado. O tipo de faturamento deverá ser informado quando o "
     "tipo da guia for 3 (Internação) ou 4 (Odonto) e a origem da guia for igual a 1 (rede "
     "contratada, referenciada ou credenciada), 2 (rede própria - cooperados) ou 3 (rede própria "
     "- demais prestadores)."},
    {"049",
     &IGuiaMonitoramento::MotivoSaida,
     {"2", "3"},
     {"3"},
     true,
     true,
     false,
     "O motivo do encerramento do atendimento só deverá ser informado quando o tipo da guia for "
     "igual a 2 (SP/SADT) ou 3 (Internação) e a origem da guia for igual a 1 (rede contratada, "
     "referenciada ou credenciada), 2 (rede própria - cooperados) ou 3 (rede própria - demais "
     "prestadores).",
     "Motivo de encerramento do atendimento não informado. O motivo de encerramento deverá ser "
     "informado quando o tipo da guia for 2 (SP/SADT) ou 3 (Internação) e a origem da guia for "
     "igual a 1 (rede contratada, referenciada ou credenciada), 2 (rede própria - cooperados) ou "
     "3 (rede própria - demais prestadores)."},
};

// Checks both directions for one element: present on a guide type that may not carry it, and
// missing from one that must. The first needs the element and the second its absence, so a row
// never gives both errors. A guide without a type is not judged at all, since neither list could
// be applied.
class TAtendimentoValidation final : public TCampoTabelaValidation<TAtendimentoRegra> {
 public:
  TAtendimentoValidation(std::string_view key, const TGuiaMonitoramentoContext& context)
      : TCampoTabelaValidation(key, context, kAtendimento) {}

 protected:
  void CheckRow(TLeituraGuia& guia, const TAtendimentoRegra& regra) override {
    const auto& tipo = guia.Texto(&IGuiaMonitoramento::TipoEventoAtencao);
    if (!tipo.HasNode()) return;
    const std::string& tipoGuia = tipo.ValueOrDefault();
    const auto& origem = guia.Texto(&IGuiaMonitoramento::OrigemEventoAtencao);
    const auto& elemento = guia.Texto(regra.Elemento);

    if ((origem.HasNode() || !regra.OrigemNoExcedente) && !OneOf(tipoGuia, regra.TiposPermitidos) &&
        elemento.HasNode()) {
      AddError(std::string(regra.Excedente), elemento.XmlNode());
    }
    // The reimbursement test belongs to this direction only: origin "4" lifts the duty to give the
    // element.
    if ((origem.HasNode() || !regra.OrigemNoAusente) && OneOf(tipoGuia, regra.TiposObrigatorios) &&
        origem.ValueOrDefault() != kReembolso && !elemento.HasNode()) {
      AddError(std::string(regra.Ausente), regra.AusenteNaOrigem ? origem.XmlNode() : nullptr,
               TExcerpt::Without);
    }
  }
};

// Several keys share one class, because the class finds its own rows from the key it is given. A
// new field of a table needs both a row and a key here: a key without a row throws when the rule
// is built, and a row without a key is never run. A second row for an existing field needs no new
// key.
const TGuiaMonitoramentoRuleEntry kRules[] = {
    {"campo010", NewGuiaMonitoramentoRule<TCampo010Validation>},
    {"campo014", NewGuiaMonitoramentoRule<TCampo014Validation>},
    {"campo015", NewGuiaMonitoramentoRule<TCampo015Validation>},
    {"campo016", NewGuiaMonitoramentoRule<TCampo016Validation>},
    {"campo017", NewGuiaMonitoramentoRule<TDadosSemCartaoValidation>},
    {"campo018", NewGuiaMonitoramentoRule<TDadosSemCartaoValidation>},
    {"campo019", NewGuiaMonitoramentoRule<TDadosSemCartaoValidation>},
    {"campo023", NewGuiaMonitoramentoRule<TVinteZerosValidation>},
    {"campo024", NewGuiaMonitoramentoRule<TVinteZerosValidation>},
    {"campo025", NewGuiaMonitoramentoRule<TVinteZerosValidation>},
    {"campo029", NewGuiaMonitoramentoRule<TDataValidation>},
    {"campo030", NewGuiaMonitoramentoRule<TDataValidation>},
    {"campo031", NewGuiaMonitoramentoRule<TDataValidation>},
    {"campo032", NewGuiaMonitoramentoRule<TDataValidation>},
    {"campo033", NewGuiaMonitoramentoRule<TDataValidation>},
    {"campo080", NewGuiaMonitoramentoRule<TDataValidation>},
    {"campo034", NewGuiaMonitoramentoRule<TAtendimentoValidation>},
    {"campo038", NewGuiaMonitoramentoRule<TAtendimentoValidation>},
    {"campo039", NewGuiaMonitoramentoRule<TAtendimentoValidation>},
    {"campo040", NewGuiaMonitoramentoRule<TAtendimentoValidation>},
    {"campo045", NewGuiaMonitoramentoRule<TAtendimentoValidation>},
    {"campo046", NewGuiaMonitoramentoRule<TAtendimentoValidation>},
    {"campo049", NewGuiaMonitoramentoRule<TAtendimentoValidation>},
};

}  // namespace

// The span only views the table, which has static storage, so it stays valid after the call.
std::span<const TGuiaMonitoramentoRuleEntry> GuiaCampoRules() {
  return kRules;
}

}  // namespace vexa::tiss::validation
