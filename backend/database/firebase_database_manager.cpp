/*
 * Turns database and storage accesses into routines that send one web request, suspend until it
 * finishes and pass the outcome to a callback. The public methods join a static root with the
 * sector and start the routine; reads share GetDatabaseRoutine, writes go through PostDatabase.
 * Both routines report start and end to RemoteTaskStatus under the same URL. The roots must be set
 * before the first call, as they are joined at call time.
 */
#include "backend/database/firebase_database_manager.h"

#include "engine/core/log.h"
#include "foundation/remote_task_status.h"

namespace KestrionCommons::Firebase::Database {
namespace {

using Utils::RemoteTaskStatus;

// An empty token leaves the URL as it is; otherwise "tags.json" with token "abc" becomes
// "tags.json?auth=abc". The URL must not hold a query yet, because the parameter is added with
// "?".
std::string WithToken(std::string url, const std::string& idToken) {
  if (!idToken.empty()) url += "?auth=" + idToken;
  return url;
}

HeaderMap ReplyHeaders(const engine::WebRequest& request) {
  HeaderMap headers;
  for (const auto& [name, value] : request.GetResponseHeaders()) headers.Set(name, value);
  return headers;
}

// A request without a download handler yields an empty body.
std::string ReplyBody(const engine::WebRequest& request) {
  const auto& handler = request.downloadHandler();
  return handler ? std::string(handler->text()) : std::string();
}

}  // namespace

void FirebaseDatabaseManager::GetFromStorage(std::string jsonSector, OnResponse onSuccess, OnText onFailure,
                                             std::optional<HeaderMap> extraHeaders) {
  StartRoutine(GetDatabaseRoutine(DB_STORAGE_BASE + jsonSector, std::move(onSuccess), std::move(onFailure),
                                  std::move(extraHeaders)));
}

void FirebaseDatabaseManager::GetFromDatabase(std::string jsonSector, OnResponse onSuccess, OnText onFailure,
                                              std::optional<HeaderMap> extraHeaders, std::string idToken) {
  StartRoutine(GetDatabaseRoutine(WithToken(DATABASE + jsonSector, idToken), std::move(onSuccess),
                                  std::move(onFailure), std::move(extraHeaders)));
}

void FirebaseDatabaseManager::WriteToDatabase(std::string jsonSector, std::string data, std::string method,
                                              OnResponse onSuccess, OnResponse onFailure,
                                              std::optional<HeaderMap> extraHeaders, std::string idToken) {
  std::string url = DATABASE + jsonSector;
  // The URL is logged before the token is added; PostDatabase appends it later. The line also has
  // to precede the move of `url`.
  engine::Log::Info("Write to database " + url);
  StartRoutine(PostDatabase(std::move(url), std::move(data), std::move(method), std::move(onSuccess),
                            std::move(onFailure), std::move(extraHeaders), std::move(idToken)));
}

// The caller's headers are applied after the default Content-Type.
std::shared_ptr<engine::WebRequest> FirebaseDatabaseManager::PrepareRequest(const std::string& url,
                                                                           const std::optional<HeaderMap>& extraHeaders) {
  auto request = engine::WebRequest::Get(url);
  request->SetRequestHeader("Content-Type", "application/json");
  if (extraHeaders) {
    for (const auto& [name, value] : *extraHeaders) request->SetRequestHeader(name, value);
  }
  return request;
}

// The parameters are taken by value because the routine outlives the call that started it;
// references could dangle after the first suspension.
engine::Routine FirebaseDatabaseManager::GetDatabaseRoutine(std::string url, OnResponse onSuccess, OnText onFailure,
                                                            std::optional<HeaderMap> extraHeaders) {
  RemoteTaskStatus::OnRemoteTaskStarted(url);
  auto request = PrepareRequest(url, extraHeaders);
  request->SendWebRequest();
  co_await request;
  if (request->result() != engine::WebRequest::Result::Success) {
    // A failed read passes on the error text alone, without the reply's body or headers.
    onFailure(request->error());
  } else {
    FirebaseResponse reply;
    reply.headers = ReplyHeaders(*request);
    reply.response = ReplyBody(*request);
    onSuccess(reply);
  }
  RemoteTaskStatus::OnRemoteTaskEnded(url);
}

engine::Routine FirebaseDatabaseManager::PostDatabase(std::string url, std::string data, std::string method,
                                                      OnResponse onSuccess, OnResponse onFailure,
                                                      std::optional<HeaderMap> extraHeaders, std::string idToken) {
  const std::string requestUrl = WithToken(std::move(url), idToken);
  RemoteTaskStatus::OnRemoteTaskStarted(requestUrl);
  auto request = std::make_shared<engine::WebRequest>(requestUrl, method);
  // PostDatabase builds its request directly and not through WebRequest::Get, so it attaches the
  // buffer that ReplyBody later reads.
  request->SetDownloadHandler(std::make_shared<engine::DownloadHandlerBuffer>());
  request->SetUploadBody(std::move(data));
  // Here given headers take the place of the default, unlike in PrepareRequest: a caller that
  // passes a map must include Content-Type itself if it wants one.
  if (extraHeaders) {
    for (const auto& [name, value] : *extraHeaders) request->SetRequestHeader(name, value);
  } else {
    request->SetRequestHeader("Content-Type", "application/json");
  }
  request->SendWebRequest();
  co_await request;
  // The reply is filled before the result is checked, so a failed write also delivers its status,
  // headers and body. A conditional write needs them to recognise a 412 and read the stored value.
  FirebaseResponse reply;
  reply.headers = ReplyHeaders(*request);
  reply.response = ReplyBody(*request);
  reply.responseCode = request->responseCode();
  if (request->result() != engine::WebRequest::Result::Success) {
    onFailure(reply);
  } else {
    onSuccess(reply);
  }
  RemoteTaskStatus::OnRemoteTaskEnded(requestUrl);
}

}  // namespace KestrionCommons::Firebase::Database
