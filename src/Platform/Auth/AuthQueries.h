/*
 * Holds the request texts that the auth code sends, with the values passed separately as
 * variables. Three sets of names must stay in step: the variables with the keys the callers set,
 * the root fields with the JSON tables in AuthResponses.h, and the selected fields with what the
 * records read. The grants all select the same token pair, so one response type serves them.
 */
#pragma once

/// The GraphQL documents of sign-in and of the account.
namespace ViviruZI::Platform::Queries {

inline constexpr const char* CreateTokenWithDemo =
    "mutation CreateTokenWithDemo($device: DeviceInput!) { createToken (device: $device grant: DEMO) { accessToken "
    "refreshToken } }";

// $code is nullable here, so the document itself does not force a caller to supply one.
inline constexpr const char* CreateTokenWithCode =
    "mutation CreateTokenWithCode($device: DeviceInput!, $code: String) { createToken (device: $device grant: CODE "
    "code: $code) { accessToken refreshToken } }";

inline constexpr const char* CreateTokenWithLoginSession =
    "mutation CreateTokenWithLoginSession($device: DeviceInput!) { createToken (device: $device grant: SESSION) { "
    "accessToken refreshToken } }";

// The credential travels as one object; AppCredentialInput writes its id, nonce, timestamp and
// signature.
inline constexpr const char* CreateTokenWithApp =
    "mutation CreateTokenWithApp($device: DeviceInput!, $appCredential: AppCredentialInput!) { createToken (device: "
    "$device grant: APP appCredential: $appCredential) { accessToken refreshToken } }";

inline constexpr const char* CreateTokenWithGroup =
    "mutation CreateTokenWithGroup($device: DeviceInput!) { createToken (device: $device grant: GROUP) { "
    "accessToken refreshToken } }";

// A document of its own because $userId is non-null: a request without a user could not use it.
inline constexpr const char* CreateTokenWithGroupAndUserId =
    "mutation CreateTokenWithGroupAndUserId($device: DeviceInput!, $userId: ID!) { createToken (device: $device "
    "grant: GROUP userId: $userId) { accessToken refreshToken } }";

// Names only the device: the refresh token is not among the variables.
inline constexpr const char* RefreshToken =
    "mutation RefreshToken($device: DeviceInput!) { createToken(device: $device grant: REFRESH) { accessToken "
    "refreshToken } }";

inline constexpr const char* CreateTokenWithDevice =
    "mutation CreateTokenWithDevice($device: DeviceInput!) { createToken (device: $device grant: DEVICE) { "
    "accessToken refreshToken } }";

inline constexpr const char* CreateTokenWithRecovery =
    "mutation CreateTokenWithRecovery($device: DeviceInput!) { createToken (device: $device grant: RECOVERY) { "
    "accessToken refreshToken } }";

// The consent is fixed in the text, so no variables are sent. Account::AcceptTerms looks only at
// success, not at the returned user.
inline constexpr const char* AcceptTerms =
    "mutation AcceptTerms { acceptTerms(termsOfUseAccepted: true) { currentUser { id email firstName lastName "
    "hasAcceptedTermsOfUse } } }";

// Returns just the two names, which is why Account::UpdateProfile loads the whole user afterwards.
inline constexpr const char* UpdateProfile =
    "mutation UpdateProfile($firstName: String $lastName: String) { updateProfile(firstName: $firstName, lastName: "
    "$lastName) { currentUser { firstName lastName } } }";

// The id is needed to match a cached user with the token, and the email for the masked name in the
// log.
inline constexpr const char* CurrentUser =
    "query CurrentUser { currentUser { id activated administrator anonymous email firstName hasAcceptedTermsOfUse "
    "lastName } }";

inline constexpr const char* CurrentDevice =
    "query CurrentDevice { currentDevice { id clientName disableDeleteDownload groups { id name users { email "
    "firstName id lastName } } registration signOutAfterSleep name activeCohortDevice { id status "
    "streamKitSessionId cohort { uuid name recordingEnabled } } } }";

inline constexpr const char* CurrentSession =
    "query CurrentSession { currentSession { id launchCode lmsName lmsType sessionType state expiresAt "
    "verificationCode scenarios { id } courses { id } } }";

// Differs from the one above only in groupName and keeps its operation name; a field added to one
// usually belongs in both.
inline constexpr const char* CurrentSessionWithGroupName =
    "query CurrentSession { currentSession { id launchCode lmsName lmsType sessionType state expiresAt "
    "verificationCode groupName scenarios { id } courses { id } } }";

inline constexpr const char* CreateSession = "mutation CreateSession { createSession { session { launchCode } } }";

// Answers in the same shape as the document without a scenario, so the launch code is read by one
// path: createSession, session, launchCode.
inline constexpr const char* CreateSessionWithScenarioId =
    "mutation CreateSession($scenarioId: ID) { createSession(scenarioId: $scenarioId) { session { launchCode } } }";

inline constexpr const char* StartSessionWithEmail =
    "mutation StartSessionWithEmail($email: String, $locale: Locale!) { startSession(email: $email, locale: "
    "$locale) { success } }";

// Separate from the document above so that a request without a theme does not mention one at all.
inline constexpr const char* StartSessionWithEmailAndTheme =
    "mutation StartSessionWithEmail($email: String, $locale: Locale!, $theme: Theme) { startSession(email: $email, "
    "locale: $locale, theme: $theme) { success } }";

// The variable is called eventString but the argument event; Account::UpdateSession has to set the
// former.
inline constexpr const char* UpdateSession =
    "mutation UpdateSession($eventString: SessionEvent!) { updateSession(event: $eventString) { session { id state "
    "} } }";

} // namespace ViviruZI::Platform::Queries
