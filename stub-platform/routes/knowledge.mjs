// The knowledge base in memory, per enterprise: text documents (.md, .txt) cut into chunks by
// heading and paragraph, recalled by how many character pairs of the question a chunk shares.
// Recalling a chunk counts as using it.
import { NOT_SIGNED_IN, signedInUser } from './signedIn.mjs';

const BASE = '/api/v1/vra/knowledge';
// A fixed clock, one minute per upload, so that answers are the same on every run.
const START = Date.UTC(2026, 2, 7, 1, 0, 0);
const TEXT_KINDS = ['md', 'txt'];
const CHUNK_CHARS = 400;
const BASE64 = /^(?:[A-Za-z0-9+/]{4})*(?:[A-Za-z0-9+/]{2}==|[A-Za-z0-9+/]{3}=)?$/;

const refuse = (status, error) => [status, { ok: false, error }];

/** Chunks of a text: a heading line starts a section, blank lines end a paragraph, long
 * paragraphs are cut every CHUNK_CHARS characters. */
export function chunkText(text) {
  const chunks = [];
  let heading = '';
  for (const block of text.replace(/\r\n?/g, '\n').split(/\n\s*\n/)) {
    const lines = block.split('\n').filter((line) => line.trim());
    const body = [];
    for (const line of lines) {
      const title = /^#{1,6}\s+(.*)$/.exec(line.trim());
      if (title) heading = title[1].trim();
      else body.push(line.trim());
    }
    const paragraph = body.join('\n');
    for (let i = 0; i < paragraph.length; i += CHUNK_CHARS) {
      chunks.push({ heading, text: paragraph.slice(i, i + CHUNK_CHARS) });
    }
  }
  return chunks;
}

const pairsOf = (text) => {
  const compact = text.toLowerCase().replace(/\s+/g, '');
  const pairs = new Set();
  for (let i = 0; i + 1 < compact.length; i++) pairs.add(compact.slice(i, i + 2));
  return pairs;
};

/** The share of the query's character pairs that the text also holds, 0..1 with 2 decimals. */
export function pairShare(query, text) {
  const wanted = pairsOf(query);
  if (wanted.size === 0) return 0;
  const have = pairsOf(text);
  const shared = [...wanted].filter((pair) => have.has(pair)).length;
  return Math.round((shared / wanted.size) * 100) / 100;
}

export function register(router, context) {
  const libraries = new Map();
  let uploads = 0;

  const libraryOf = (enterpriseId) => {
    if (!libraries.has(enterpriseId)) libraries.set(enterpriseId, []);
    return libraries.get(enterpriseId);
  };
  const signedIn = (handler) => (request) => {
    const user = signedInUser(context, request.token);
    return user ? handler({ ...request, docs: libraryOf(user.enterprise_id) }) : NOT_SIGNED_IN;
  };
  const publicDoc = ({ chunks: _chunks, ...doc }) => doc;

  router.add(
    'POST',
    `${BASE}/upload`,
    signedIn(({ docs, body }) => {
      const filename = String(body.filename ?? '').trim();
      const encoded = body.content_base64;
      if (!filename) return refuse(400, '缺少文件名');
      if (typeof encoded !== 'string' || !BASE64.test(encoded))
        return refuse(400, '文件内容不是有效的 Base64');
      const kind = filename.includes('.') ? filename.split('.').pop().toLowerCase() : '';
      if (!TEXT_KINDS.includes(kind)) {
        return [200, { ok: false, reason: `暂不支持解析 .${kind || '无扩展名'} 文件（可上传 .md 或 .txt）` }];
      }
      const text = Buffer.from(encoded, 'base64').toString('utf8');
      const pieces = chunkText(text);
      if (pieces.length === 0) return [200, { ok: false, reason: '文件没有可研究的正文' }];
      uploads += 1;
      const id = `kd-${uploads}`;
      docs.unshift({
        id,
        filename,
        kind,
        size_chars: text.length,
        chunk_count: pieces.length,
        created_at: new Date(START + 60_000 * uploads).toISOString(),
        chunks: pieces.map((piece, i) => ({
          id: `${id}-c${i + 1}`,
          ...piece,
          use_count: 0,
          source_ref: `${filename}#${i + 1}`,
        })),
      });
      const candidates = body.auto_distill === false ? 0 : Math.min(pieces.length, 3);
      const summary = `「${filename}」切成 ${pieces.length} 个知识片段，提炼 ${candidates} 条经验候选`;
      return [200, { ok: true, summary, doc: publicDoc(docs[0]) }];
    }),
  );

  router.add(
    'GET',
    `${BASE}/docs`,
    signedIn(({ docs }) => [200, { ok: true, items: docs.map(publicDoc) }]),
  );

  router.add(
    'GET',
    `${BASE}/docs/:id/chunks`,
    signedIn(({ docs, params }) => {
      const doc = docs.find((d) => d.id === params.id);
      return doc ? [200, { ok: true, items: doc.chunks }] : refuse(404, '文档不存在');
    }),
  );

  router.add(
    'POST',
    `${BASE}/recall`,
    signedIn(({ docs, body }) => {
      const query = String(body.query ?? '');
      if (!query.trim()) return refuse(400, '问题不能为空');
      const k = body.k === undefined ? 5 : Number(body.k);
      if (!Number.isInteger(k) || k < 1 || k > 20) return refuse(400, 'k 须为 1 到 20 的整数');
      const scored = docs
        .flatMap((doc) => doc.chunks)
        .map((chunk) => ({ chunk, score: pairShare(query, `${chunk.heading}${chunk.text}`) }))
        .filter(({ score }) => score > 0)
        .sort((a, b) => b.score - a.score)
        .slice(0, k);
      for (const { chunk } of scored) chunk.use_count += 1;
      const items = scored.map(({ chunk, score }) => ({
        id: chunk.id,
        text: chunk.text,
        source_ref: chunk.source_ref,
        score,
      }));
      return [200, { ok: true, items }];
    }),
  );

  router.add(
    'GET',
    `${BASE}/stats`,
    signedIn(({ docs }) => {
      const chunks = docs.flatMap((doc) => doc.chunks);
      return [
        200,
        {
          ok: true,
          docs: docs.length,
          chunks: chunks.length,
          used_chunks: chunks.filter((chunk) => chunk.use_count > 0).length,
        },
      ];
    }),
  );
}
