// Who is asking: the signed-in user behind a bearer token, in the shape the demand and interview
// routes need. The sign-in routes fill context.sessions (token -> user).

export function signedInUser(context, token) {
  const user = token ? context.sessions.get(token) : undefined;
  if (!user) return null;
  return {
    user_id: String(user.user_id ?? user.id ?? user.phone ?? ''),
    display_name: String(
      user.display_name || user.name || (user.phone ? `用户${String(user.phone).slice(-4)}` : ''),
    ),
    department: String(user.department ?? ''),
    role: String(user.role ?? 'member'),
    enterprise_id: String(user.enterprise?.id ?? user.enterprise_id ?? ''),
  };
}

export const NOT_SIGNED_IN = [401, { ok: false, error: '请先登录' }];

/** Wraps route handlers so that only signed-in callers reach them: `onlySignedIn(context)(handler)`. */
export const onlySignedIn = (context) => (handler) => (request) =>
  signedInUser(context, request.token) ? handler(request) : NOT_SIGNED_IN;
