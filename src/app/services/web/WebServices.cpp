/*
 * Turns the program's records into JSON request bodies and the message service's answer back into
 * records. Tables pair JSON names with pointers to DTO members: ObjectOf walks such a table to
 * write an object, and MensagemOf searches one to read a notice. The service methods hand route
 * and body to the client and return its transfer, while the result arrives later through the
 * callback. ParseMensagens raises on an answer of the wrong form, and ListMensagens turns that
 * into a failure text.
 */
#include "app/services/web/WebServices.h"

#include <fmt/format.h>

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

namespace zelvano {

namespace {

using TJson = nlohmann::ordered_json;

// One row of a table for ObjectOf. A DTO member of another type needs a new alternative in Field
// and, unless it converts to JSON directly, a branch in ObjectOf.
template <class TDto>
struct TMember {
  std::string_view Name;
  std::variant<std::string TDto::*, std::int64_t TDto::*, std::optional<std::string> TDto::*> Field;
};

// The row order is the order of the members in the body. The count must follow the rows: one too
// high still compiles and leaves a row with an empty name and a null member pointer.
const std::array<TMember<TLogGeralDTO>, 16> kLogGeralMembers{{
    {"Id", &TLogGeralDTO::Id},
    {"SolicitacaoId", &TLogGeralDTO::SolicitacaoId},
    {"RegistroId", &TLogGeralDTO::RegistroId},
    {"DataHora", &TLogGeralDTO::DataHora},
    {"Usuario", &TLogGeralDTO::Usuario},
    {"Tipo", &TLogGeralDTO::Tipo},
    {"Subtipo", &TLogGeralDTO::Subtipo},
    {"Historico", &TLogGeralDTO::Historico},
    {"Sistema", &TLogGeralDTO::Sistema},
    {"VersaoSistema", &TLogGeralDTO::VersaoSistema},
    {"MachineGuid", &TLogGeralDTO::MachineGuid},
    {"EstacaoSerialHd", &TLogGeralDTO::EstacaoSerialHd},
    {"EstacaoSistemaOperacional", &TLogGeralDTO::EstacaoSistemaOperacional},
    {"EstacaoIp", &TLogGeralDTO::EstacaoIp},
    {"EstacaoHostname", &TLogGeralDTO::EstacaoHostname},
    {"EstacaoUsername", &TLogGeralDTO::EstacaoUsername},
}};

const std::array<TMember<TValidacaoInfoDTO>, 14> kValidacaoInfoMembers{{
    {"Arquivo", &TValidacaoInfoDTO::Arquivo},
    {"TamanhoArquivo", &TValidacaoInfoDTO::TamanhoArquivo},
    {"ElapsedTime", &TValidacaoInfoDTO::ElapsedTime},
    {"VersaoTISS", &TValidacaoInfoDTO::VersaoTISS},
    {"TipoTransacao", &TValidacaoInfoDTO::TipoTransacao},
    {"SequencialTransacao", &TValidacaoInfoDTO::SequencialTransacao},
    {"DataRegistroTransacao", &TValidacaoInfoDTO::DataRegistroTransacao},
    {"HoraRegistroTransacao", &TValidacaoInfoDTO::HoraRegistroTransacao},
    {"TipoIdentificacaoPrestador", &TValidacaoInfoDTO::TipoIdentificacaoPrestador},
    {"IdentificaoPrestador", &TValidacaoInfoDTO::IdentificaoPrestador},
    {"NomePrestador", &TValidacaoInfoDTO::NomePrestador},
    {"CnesPrestador", &TValidacaoInfoDTO::CnesPrestador},
    {"Operadora", &TValidacaoInfoDTO::Operadora},
    {"VersaoSistema", &TValidacaoInfoDTO::VersaoSistema},
}};

// Every field here is a text, so plain member pointers do without a variant. The table is for
// reading, where the row order does not change the result.
const std::array<std::pair<std::string_view, std::string TMensagemDTO::*>, 10> kMensagemMembers{{
    {"Id", &TMensagemDTO::Id},
    {"Categoria", &TMensagemDTO::Categoria},
    {"Prioridade", &TMensagemDTO::Prioridade},
    {"Remetente", &TMensagemDTO::Remetente},
    {"DataHora", &TMensagemDTO::DataHora},
    {"Assunto", &TMensagemDTO::Assunto},
    {"TipoConteudo", &TMensagemDTO::TipoConteudo},
    {"Conteudo", &TMensagemDTO::Conteudo},
    {"LinkLabel", &TMensagemDTO::LinkLabel},
    {"LinkUrl", &TMensagemDTO::LinkUrl},
}};
// Sent by the service and not used by the program.
constexpr std::string_view kMensagemPublicada = "Publicada";

template <class TDto, std::size_t N>
TJson ObjectOf(const TDto& dto, const std::array<TMember<TDto>, N>& members) {
  TJson object = TJson::object();
  for (const TMember<TDto>& member : members) {
    std::visit(
        [&](auto field) {
          const auto& value = dto.*field;
          using TValue = std::remove_cvref_t<decltype(value)>;
          // An unset optional is written as null rather than left out, so the object has the same
          // members for every record.
          if constexpr (std::is_same_v<TValue, std::optional<std::string>>) {
            object[std::string(member.Name)] = value ? TJson(*value) : TJson(nullptr);
          } else {
            object[std::string(member.Name)] = value;
          }
        },
        member.Field);
  }
  return object;
}

// Paths and names are not always valid UTF-8; the service gets U+FFFD for a bad byte.
std::string Text(const TJson& json) {
  // The arguments ask for one line without indentation and leave non-ASCII characters unescaped.
  // With the default strict handler, dump would throw on a bad byte and no body would be made.
  return json.dump(-1, ' ', false, TJson::error_handler_t::replace);
}

// The notice, or nothing when it is not one (not an object, a member that is not a text): such
// a notice is left out alone. A member that the client does not know is the client's to ignore
// or refuse.
std::optional<TMensagemDTO> MensagemOf(const nlohmann::json& object, bool ignoreUnknownProperties) {
  if (!object.is_object()) return std::nullopt;
  TMensagemDTO mensagem;
  for (const auto& [name, value] : object.items()) {
    bool known = name == kMensagemPublicada;
    for (const auto& [memberName, field] : kMensagemMembers) {
      if (name != memberName) continue;
      known = true;
      // A null leaves the field as a new TMensagemDTO has it, just like an absent member; a
      // number, say 5 for Id, drops the notice.
      if (value.is_string()) {
        mensagem.*field = value.get<std::string>();
      } else if (!value.is_null()) {
        return std::nullopt;
      }
    }
    // Raising here ends the whole list in ParseMensagens, not this notice alone.
    if (!known && !ignoreUnknownProperties) {
      throw EApiClientError(fmt::format("Membro desconhecido na mensagem: {}", name));
    }
  }
  return mensagem;
}

}  // namespace

std::string TLogGeralService::LogBody(const TLogGeralDTO& log) {
  TJson body = TJson::object();
  body["ALog"] = ObjectOf(log, kLogGeralMembers);
  return Text(body);
}

std::string TLogGeralService::ValidacaoInfoBody(const std::string& machineGuid,
                                                const TValidacaoInfoDTO& validacaoInfo) {
  TJson body = TJson::object();
  body["MachineGuid"] = machineGuid;
  body["AValidacaoInfo"] = ObjectOf(validacaoInfo, kValidacaoInfoMembers);
  return Text(body);
}

TNetworkTransferPtr TLogGeralService::Log(const TLogGeralDTO& log, TNetworkClient::TDone done) {
  // The body is built before Post is called, so log need not outlive this call.
  return FClient.Post(FContext, "LogGeralService/Log", LogBody(log), std::move(done));
}

TNetworkTransferPtr TLogGeralService::ValidacaoInfo(const std::string& machineGuid,
                                                    const TValidacaoInfoDTO& validacaoInfo,
                                                    TNetworkClient::TDone done) {
  return FClient.Post(FContext, "LogGeralService/ValidacaoInfo",
                      ValidacaoInfoBody(machineGuid, validacaoInfo), std::move(done));
}

TNetworkTransferPtr TMensagemService::ListMensagens(TDone done) {
  // The lambda copies the flag and owns done instead of holding the service or the client, so both
  // may be gone when the answer comes.
  return FClient.Get(FContext, "MensagemService/Mensagem",
                     [ignoreUnknown = FClient.IgnoreUnknownProperties(),
                      done = std::move(done)](const TNetworkResult& result) {
                       if (!result.Ok()) return done(result.Error, {});
                       std::vector<TMensagemDTO> mensagens;
                       try {
                         mensagens = ParseMensagens(result.Body, ignoreUnknown);
                       } catch (const EApiClientError& error) {
                         return done(error.what(), {});
                       }
                       // Called outside the try, so that an EApiClientError raised by done itself
                       // is not taken for a parse failure and done is not called a second time.
                       done({}, std::move(mensagens));
                     });
}

std::vector<TMensagemDTO> TMensagemService::ParseMensagens(const std::string& answer,
                                                           bool ignoreUnknownProperties) {
  // The false turns exceptions off: a text that is not JSON gives a discarded value, which fails
  // is_object below. There, contains must come before the [] lookup, which is undefined for a
  // missing key on a const object.
  const nlohmann::json document = nlohmann::json::parse(answer, nullptr, false);
  if (!document.is_object() || !document.contains("value") || !document["value"].is_array()) {
    throw EApiClientError("Resposta do serviço de mensagens fora do formato esperado.");
  }
  std::vector<TMensagemDTO> mensagens;
  for (const auto& item : document["value"]) {
    if (auto mensagem = MensagemOf(item, ignoreUnknownProperties)) {
      mensagens.push_back(std::move(*mensagem));
    }
  }
  return mensagens;
}

}  // namespace zelvano
