/*
 * Declares the client that adds a catalogue, identity requests and typed writes to the plain
 * request layer it derives from. Endpoints are static and shared, while the catalogue collections
 * and most events belong to the instance. Results reach callers in two ways: through the callbacks
 * passed to a request and through events that listeners subscribe to. Records are held by shared
 * pointer, so the maps, the lists made from them and the event payloads can refer to the same
 * objects.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/database/firebase_config.h"
#include "backend/database/firebase_database_manager.h"
#include "backend/json/schema.h"
#include "backend/model/activity.h"
#include "backend/model/responses.h"
#include "backend/model/tokens.h"  // identity and activity block
#include "backend/model/user.h"
#include "foundation/custom_event.h"

namespace KestrionCommons::Firebase::Database {

// Maps a record's id to a shared pointer to the record.
template <class R>
using RecordMap = Model::RecordMap<R>;
// Copying such a list copies pointers, not records: a change made to a record through one list is
// seen through every other holder.
template <class R>
using RecordList = std::vector<std::shared_ptr<R>>;

// Each event has a named type of its own over the CustomEvent template. The seven catalogue events
// carry a list of records.
class OnFirebaseCategoryReceived : public CustomEvent<RecordList<Model::Category>> {};
class OnFirebaseVideosReceived : public CustomEvent<RecordList<Model::Video>> {};
class OnFirebaseImages360Received : public CustomEvent<RecordList<Model::Image360>> {};
class OnFirebaseMesh3dReceived : public CustomEvent<RecordList<Model::Mesh3D>> {};
class OnFirebaseTrackerImageReceived : public CustomEvent<RecordList<Model::TrackerImage>> {};
class OnExperiencesReceived : public CustomEvent<RecordList<Model::Experience>> {};
class OnMediaFilesReceived : public CustomEvent<RecordList<Model::Media>> {};
// Carries a single record, not a list, as does OnActivityReceived.
class OnFirebaseUserReceived : public CustomEvent<std::shared_ptr<Model::User>> {};
class OnSignUpErrorReceived : public CustomEvent<std::string> {};
class OnActivityReceived : public CustomEvent<std::shared_ptr<Model::Activity>> {};

// The backend client of both front ends: catalogue loading with its offline copy, the catalogue
// store and its queries, storage URLs and database writes. The implementation is split by topic:
// firebase_database_orvovr.cpp (creation, paths), catalogue_load.cpp, catalogue_store.cpp,
// storage_urls.cpp, database_writes.cpp; the identity, user and activity requests add their own files.
class FirebaseDatabaseOrvovr : public FirebaseDatabaseManager {
 public:
  // Database paths.
  static inline const std::string ORVOVR_CONTENT_DB = "flamelink/environments/production/content/";
  // Without a trailing slash, so JSON_END can follow directly and address the whole collection:
  // "flamelink/media/files.json". The next constant ends in a slash and takes an id first:
  // "flamelink/media/files/" + "m1" + ".json".
  static inline const std::string ORVOVR_MEDIA_DB = "flamelink/media/files";
  static inline const std::string ORVOVR_MEDIAADD_DB = "flamelink/media/files/";
  // The realtime database's REST interface expects this suffix on a path. It belongs in the sector
  // passed to the request layer, because "?auth=" is appended after it.
  static inline const std::string JSON_END = ".json";
  // The sectors end in a slash, so the next path part is joined without a separator.
  static inline const std::string AUTHORS_SECTOR = "authors/en-US/";
  static inline const std::string MAPCATEGORY_SECTOR = "mapcategories/en-US/";
  static inline const std::string USER_SECTOR = "users/en-US/";
  static inline const std::string VIDEO_SECTOR = "videos360/";
  static inline const std::string IMAGES_SECTOR = "images360/";
  static inline const std::string IMAGESADD_SECTOR = "images360/en-US/";
  static inline const std::string MESH3D_SECTOR = "mesh3D/";
  static inline const std::string TRACKERIMAGE_SECTOR = "trackerImage/";
  static inline const std::string CATEGORY_SECTOR = "categories/";
  static inline const std::string TAGS_SECTOR = "tags/";
  // One level deeper than TAGS_SECTOR: the locale is already part of the path. IMAGES_SECTOR and
  // IMAGESADD_SECTOR differ in the same way.
  static inline const std::string TAGSADD_SECTOR = "tags/en-US/";
  static inline const std::string COUNTRIES_SECTOR = "Countries/";
  static inline const std::string ACTIVITIES_SECTOR = "activity/en-US/";
  static inline const std::string EXPERIENCES_SECTOR = "experiences/";
  static inline const std::string QUESTIONAIRES_SECTOR = "questionaires/";
  static inline const std::string DB_MEDIA_PATH = "flamelink/media/";

  // Identity endpoints, copied from the configuration at creation.
  static inline std::string LOGIN_ENDPOINT;
  // When they come from OrvoVRFirebaseConfig, these URLs already end in "?key=" and the API key,
  // so a request must not add the key again. They are copies: a later change to the configuration
  // does not reach them until an Awake copies them again.
  static inline std::string REGISTER_ENDPOINT;
  static inline std::string DELETE_ACCOUNT_ENDPOINT;
  static inline std::string RESETPASSWORD_ENDPOINT;
  static inline std::string REFRESH_TOKEN_ENDPOINT;

  static std::string MediaPath() { return DB_MEDIA_PATH; }
  // Returns the root as it stands at the time of the call, which is empty until it has been set.
  static std::string StorageBasePath() { return DB_STORAGE_BASE; }

  // May be null, for instance before a client has been created, so callers need to check it.
  static FirebaseDatabaseOrvovr* Instance() { return instance_.Get(); }

  // Static events are shared by all instances and are not visited by Fields. constinit guarantees
  // that they are initialised at compile time, so code that runs during static initialisation can
  // already subscribe.
  static constinit inline CustomEvent<std::shared_ptr<Model::Media>> uploadmedia;
  static constinit inline CustomEvent<std::shared_ptr<Model::Media>> uploadProfilemedia;

  // Awake is where the endpoints are copied from it, so it has to be set before then.
  engine::Ref<Config::FirebaseConfig> firebaseConfig;

  // The catalogue, in reply order.
  RecordMap<Model::Questionaire> questionairesCollection;
  RecordMap<Model::Video> videosCollection;
  RecordMap<Model::Category> categoryCollection;
  RecordMap<Model::Tag> tagsCollection;
  RecordMap<Model::Image360> imagesCollection;
  RecordMap<Model::Mesh3D> mesh3dCollection;
  RecordMap<Model::TrackerImage> trackerImageCollection;
  RecordMap<Model::Media> mediaCollection;
  RecordMap<Model::Author> authorCollection;
  RecordMap<Model::MapCategory> mapcategoryCollection;
  RecordMap<Model::Experience> experiencesCollection;
  // The one catalogue collection kept as a plain list, without ids as keys.
  RecordList<Model::Country> countriesList;

  // Fields visits these ten members under the same names, so an event added here needs a line
  // there as well.
  OnFirebaseCategoryReceived CategoriesReceived;
  OnFirebaseVideosReceived VideosReceived;
  OnFirebaseImages360Received Images360Received;
  OnFirebaseMesh3dReceived Mesh3DReceived;
  OnFirebaseTrackerImageReceived TrackerImageReceived;
  OnExperiencesReceived ExperiencesReceived;
  OnMediaFilesReceived MediaFilesReceived;
  OnFirebaseUserReceived UserReceived;
  OnSignUpErrorReceived SignUpErrorReceived;
  OnActivityReceived ActivityReceived;

  bool isInitialized = false;
  float uploadprogress = 0.0f;
  std::string uploadtext;

  ~FirebaseDatabaseOrvovr() override;

  // --- JSON and replies.
  static std::string GetEtag(const FirebaseResponse& reply);
  // The result can be free of errors and still hold no value, so callers test both failed() and
  // value, as LoadConfiguration does.
  template <class T>
  static Json::Parsed<T> Deserialize(std::string_view text) {
    return Json::Deserialize<T>(text);
  }
  template <class T>
  static std::string Serialize(const T& value) {
    return Json::Serialize(value);
  }

  // --- Catalogue loading and offline copy.
  virtual void StartDatabaseQueries();
  void TryUpdateDatabaseLocal();
  void UpdateDatabaseLocal();
  bool DataDownloaded();
  // Hands back a routine, not an answer; DataDownloaded is the form that returns a bool.
  engine::Routine DataDownloadedRoutine();
  void OnInternetStateChanged(bool isConnected);
  // The application's focus; the app's window forwards it.
  void OnApplicationFocus(bool hasFocus);

  // Both callbacks default to an empty std::function, and calling an empty one throws
  // std::bad_function_call. The request layer calls its callbacks without a test, so these
  // defaults must not be passed down to it unwrapped.
  void GetCountries(OnText onSuccess = {}, OnText onFailure = {});
  void GetAuthors(OnText onSuccess = {}, OnText onFailure = {});
  void GetMapCategory(OnText onSuccess = {}, OnText onFailure = {});
  void GetTags(OnText onSuccess = {}, OnText onFailure = {});
  void GetQuestionaires(OnText onSuccess = {}, OnText onFailure = {});
  // Shares its name with the storage look-up that takes a media id. A call without arguments picks
  // this one, since only its parameters have defaults.
  void GetMedia(OnText onSuccess = {}, OnText onFailure = {});
  void GetExperiences(OnText onSuccess = {}, OnText onFailure = {});
  void GetImages(OnText onSuccess = {}, OnText onFailure = {});
  void GetMeshes3D(OnText onSuccess = {}, OnText onFailure = {});
  void GetTrackerImages(OnText onSuccess = {}, OnText onFailure = {});
  void GetVideos(OnText onSuccess = {}, OnText onFailure = {});
  void GetCategories(OnText onSuccess = {}, OnText onFailure = {});

  void UpdateAllVideosMetadata();
  // Both callbacks must be passed here; neither has a default, unlike those of the collection
  // reads.
  void GetVideoMetadata(std::string url, std::function<void(std::shared_ptr<Model::VideoMetadata>)> onSuccess,
                        OnText onFailure);

  // --- Catalogue store and queries.
  // Collection reads still under way: the stored copies are made durable once, when the last read
  // of a load chain has finished, rather than once per collection.
  int catalogueReadsUnderWay = 0;
  void SaveLocal(const std::string& key, const std::string& data);
  // The plain string leaves no way to tell a missing key from an empty value; IsInLocalStorage is
  // there to ask about the key itself.
  std::string GetLocal(const std::string& key);
  bool IsInLocalStorage(const std::string& key);
  void DeleteLocal(const std::string& key);

  // These accessors return references, so adding or removing entries through them changes the map
  // itself.
  RecordMap<Model::Author>& AuthorsCollection();
  RecordMap<Model::Questionaire>& QuestionairesCollection();
  RecordMap<Model::Category>& CategoriesCollection();
  RecordMap<Model::Tag>& TagsCollection();
  RecordMap<Model::Image360>& ImagesCollection();
  RecordMap<Model::Video>& VideosCollection();
  RecordMap<Model::Mesh3D>& Mesh3dCollection();
  RecordMap<Model::TrackerImage>& TrakerImageCollection();
  RecordMap<Model::Media>& MediaCollection();
  RecordMap<Model::Experience>& ExperiencesCollection();
  RecordList<Model::Country>& Countries();

  // The queries return lists by value: a caller may sort or trim the result without disturbing the
  // collection's order.
  RecordList<Model::Video> Videos();
  RecordList<Model::Image360> Images360();
  RecordList<Model::Experience> Experiences();
  RecordList<Model::Mesh3D> Mesh3D();
  RecordList<Model::TrackerImage> TrackerImage();
  RecordList<Model::Category> Categories();
  RecordList<Model::Category> CategoriesWithVideos();
  RecordList<Model::Category> CategoriesWithImages();
  RecordList<Model::Tag> TagsNoFilter();
  RecordList<Model::Tag> Tags();
  RecordList<Model::Questionaire> Questionaires();
  RecordList<Model::MapCategory> mapCategories();
  RecordList<Model::Author> authors();
  RecordList<Model::Media> MediaFiles();
  std::shared_ptr<Model::Category> Featured();

  bool WereCategoriesSorted();
  bool WereTagsSorted();
  bool WereImages360Sorted();

  std::shared_ptr<Model::Country> GetCountry(const std::string& val);
  bool IsVideoFeatured(const Model::Video& video);
  // Tells whether one of the item's category entries has the given category's id. An item without
  // a category list belongs to none. With entries "c1" and "c2" and the category "c2", the loop
  // returns true at the second entry.
  template <class T>
  static bool HasCategory(const T& item, const Model::Category& category) {
    if (!item.categories) return false;
    for (const auto& entry : *item.categories) {
      // A category without an id matches nothing. Without this test, an entry and a category that
      // both lack an id could compare equal.
      if (category.id && entry.category == category.id) return true;
    }
    return false;
  }
  static bool AudioVisualHasTag(const Model::AudioVisual& item, const Model::Tag& tag);
  // Copies the map's values into a list in the map's order and drops the ids: a map of v3 then v1
  // gives the records v3, v1. A null map gives an empty list. The records themselves are shared
  // with the map, not copied.
  template <class R>
  static RecordList<R> GetList(const RecordMap<R>* map) {
    RecordList<R> list;
    if (map == nullptr) return list;
    // The final size is known, so one allocation is enough.
    list.reserve(map->size());
    for (const auto& [id, record] : *map) list.push_back(record);
    return list;
  }
  // Lets a caller pass a map directly; the work is done by the pointer overload, so both behave
  // alike.
  template <class R>
  static RecordList<R> GetList(const RecordMap<R>& map) {
    return GetList(&map);
  }
  // The video arrives through a callback and not as a return value, so whatever the callbacks
  // capture must stay alive until one of them runs.
  void GetVideo(std::string id, std::function<void(std::shared_ptr<Model::Video>)> onSuccess, OnText onFailure);

  // --- Storage look-ups.
  std::shared_ptr<Model::Media> GetMedia(std::optional<std::string_view> mediaId);
  // The id is optional by type, so a record's optional id field can be passed as it stands. The
  // same holds for GetMapCategoryFileUrl.
  std::string GetAuthorFileUrl(const std::optional<std::string>& id);
  std::string GetMapCategoryFileUrl(const std::optional<std::string>& id);
  std::shared_ptr<Model::VideoMetadata> GetLocalVideoMetadata(const std::string& url);

  // --- Writes.
  void Writetag(const Model::Tagadd& data, OnResponse onSuccess, OnText onFailure, std::string idToken);
  // The record writes take an OnText for failure, while WriteToDatabase reports a whole
  // FirebaseResponse. An implementation has to reduce the reply to text, and the caller gets no
  // status code as a separate value.
  void WriteImage360(const Model::Image360& data, OnResponse onSuccess, OnText onFailure, std::string idToken);
  void UpdateImage360(const Model::Image360& data, OnResponse onSuccess, OnText onFailure, std::string idToken);
  void DeleteImage360(const Model::Image360& data, OnResponse onSuccess, OnText onFailure, std::string idToken);
  void Writeauthor(const Model::Author& data, OnResponse onSuccess, OnText onFailure, std::string idToken);
  // Takes a shared pointer, not a reference as the other record writes do, so the record can be
  // kept alive while the upload is still running.
  void WriteImage(std::shared_ptr<Model::Media> data, OnResponse onSuccess, OnText onFailure, std::string idToken);
  void Updateprofileimages(std::shared_ptr<Model::Media> data, OnResponse onSuccess, OnText onFailure,
                           std::string idToken);
  void DeleteMediaImage(const std::string& image360id, const std::string& image360monoid,
                        const std::string& thumbnailid, OnResponse onSuccess, OnText onFailure, std::string idToken);
  // Failure arrives as a whole FirebaseResponse here, so a caller can tell
  // HTTP_PRE_CONDITION_FAILED from other codes. Mind the argument order: `data` comes before the
  // id, whereas UpdateVideoAttribute starts with the id, and swapped strings still compile.
  void WriteVideoAttribute(std::string data, std::string videoId, std::string field, OnResponse onSuccess,
                           OnResponse onFailure, std::string idToken);
  // Compare-and-set whose new value is computed from the value that came with the entity tag, so a
  // concurrent change is never overwritten; a 412 reply (its body the value now stored) computes again,
  // up to kMaxConditionalAttempts times. `compute` gives nothing to give up (a value that is not a count).
  static constexpr int kMaxConditionalAttempts = 32;
  using ComputeValue = std::function<std::optional<std::string>(const std::string& current)>;
  // With "7" stored, `compute` gives "8"; if another client stores "8" first, the 412 reply
  // carries that "8" and the next round gives "9". `compute` can therefore run several times for
  // one call, so it should depend on `current` alone and have no side effects.
  void UpdateVideoAttribute(std::string videoId, std::string field, ComputeValue compute, OnResponse onSuccess,
                            OnResponse onFailure, std::string idToken);
  // The view count raised by one.
  void IncrementVideoViews(std::string videoId, OnResponse onSuccess, OnResponse onFailure, std::string idToken);

  // --- Identity, user record and activity requests (their own files).
  // >>> identity and activity block (firebase_database_identity.cpp, firebase_database_activity.cpp)
  using OnLoginReply = std::function<void(const Response::LoginTokenResponse&)>;
  using OnRefreshReply = std::function<void(const Response::RefreshTokenResponse&)>;
  using OnUser = std::function<void(std::shared_ptr<Model::User>)>;
  using OnActivity = std::function<void(std::shared_ptr<Model::Activity>)>;
  using OnActivityReply = std::function<void(const Model::ActivityResponse&)>;

  // Failure text of a user read that found no record; the sign-in flow looks for "not found" in it.
  static inline const std::string USER_NOT_FOUND = "User not found";
  // Failure text of an activity read that found no entry.
  static inline const std::string ACTIVITY_NOT_FOUND = "Activity not found";

  // `payload` is a HeaderMap: it holds extra request headers, not the body.
  void LoginUser(std::string data, OnLoginReply onSuccess, OnText onFailure,
                 std::optional<HeaderMap> payload = std::nullopt, std::string idToken = "");
  void RegisterToFirebaseAuth(std::string data, OnLoginReply onSuccess, OnText onFailure,
                              std::optional<HeaderMap> payload = std::nullopt);
  void ResetPassword(std::string data, OnText onSuccess, OnText onFailure,
                     std::optional<HeaderMap> payload = std::nullopt, std::string idToken = "");
  void DeleteFromFirebaseAuth(std::string data, OnText onSuccess, OnText onFailure, std::string idToken = "");
  void RefreshToken(std::string data, OnRefreshReply onSuccess, OnText onFailure);
  // The token may be left out here but not for WriteUser. Where an empty one reaches WithToken,
  // the URL goes out without "?auth=".
  void GetUser(std::string localId, OnUser onSuccess, OnText onFailure, std::string idToken = "");
  // `data` comes first and the user's id second; both are strings, so the compiler does not notice
  // if they are swapped.
  void WriteUser(std::string data, std::string localId, OnText onSuccess, OnText onFailure, std::string idToken);
  // The user text for a failed sign-in, sign-up or deletion reply; raises SignUpErrorReceived.
  std::string ProcessError(const std::string& postBody);
  // Works from the reply text without an instance, whereas ProcessError needs one to raise
  // SignUpErrorReceived.
  static std::string ProcessResetPasswordErrors(const std::string& postBody);

  void WriteActivity(std::string data, OnActivityReply onSuccess, OnText onFailure, std::string idToken);
  void GetActivityById(std::string activityId, OnActivity onSuccess, OnText onFailure, std::string idToken = "");
  // <<< identity and activity block

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  // Has to run after the configuration has loaded its file, because the endpoints are copied by
  // value at this point; copied earlier, they would lack the file's values.
  void Awake() override;
  void Start() override;

 private:
  // Awake hands this to RegisterOrDestroyNewcomer, and Instance() reads it. Being static, it is
  // shared by all objects of the class, which is how a second one is noticed.
  static inline engine::Ref<FirebaseDatabaseOrvovr> instance_;
};

}  // namespace KestrionCommons::Firebase::Database
