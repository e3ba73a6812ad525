// JSON and CORS helpers of the stub platform.

const ALLOWED_HEADERS = 'Authorization, Content-Type';
const ALLOWED_METHODS = 'GET, POST, PUT, PATCH, DELETE, OPTIONS';

/** Lets the shell's own origin and browsers call the stub with the platform's headers. */
export function setCors(req, res) {
  const origin = req.headers.origin;
  if (!origin) return;
  res.setHeader('Access-Control-Allow-Origin', origin);
  res.setHeader('Vary', 'Origin');
  res.setHeader('Access-Control-Allow-Headers', ALLOWED_HEADERS);
  res.setHeader('Access-Control-Allow-Methods', ALLOWED_METHODS);
  res.setHeader('Access-Control-Max-Age', '600');
}

/** An answer as sent: status, content type and the body's text (empty for an undefined body). */
export const jsonAnswer = (status, body) => ({
  status,
  type: 'application/json; charset=utf-8',
  text: body === undefined ? '' : JSON.stringify(body),
});

export function send(res, { status, type, text }) {
  res.writeHead(status, { 'Content-Type': type });
  res.end(text);
}

export const sendJson = (res, status, body) => send(res, jsonAnswer(status, body));

export async function readBody(req) {
  const chunks = [];
  for await (const chunk of req) chunks.push(chunk);
  return Buffer.concat(chunks).toString('utf8');
}

/** The request's JSON body; {} when it is empty or not JSON. */
export function parseJson(text) {
  try {
    return text ? JSON.parse(text) : {};
  } catch {
    return {};
  }
}

/** The bearer token of a request, or the empty text. */
export function bearerToken(req) {
  const header = req.headers.authorization ?? '';
  return header.startsWith('Bearer ') ? header.slice('Bearer '.length) : '';
}
