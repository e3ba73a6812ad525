// Interview sessions with a consultant that answers deterministically: an opening line, then one
// question per turn in a fixed order, each naming what the user just said.
import { NOT_SIGNED_IN, signedInUser } from './signedIn.mjs';

const BASE = '/api/v1/vra/interview';

export const OPENING = '您好！我是澄枢需求顾问。请先用一两句话说说这条需求要做什么？';
const QUESTIONS = [
  '这件事要解决的核心问题是什么？主要给谁用？',
  '怎样算做成了？请给出一两条可以验收的成功标准。',
  '还有哪些限制：时间、预算，或必须对接的系统？',
];
const DONE = '信息已经比较完整了，可以去「需求实现」开工。';

export function consultantReply(userTurnCount, text) {
  const heard = text.length > 20 ? `${text.slice(0, 20)}…` : text;
  return `收到：「${heard}」。${QUESTIONS[userTurnCount - 1] ?? DONE}`;
}

export function register(router, context) {
  const sessions = new Map();

  const signedIn = (handler) => (request) =>
    signedInUser(context, request.token) ? handler(request) : NOT_SIGNED_IN;

  router.add(
    'POST',
    `${BASE}/session`,
    signedIn(() => {
      const sessionId = `iv-${sessions.size + 1}`;
      sessions.set(sessionId, [
        { seq: 1, role: 'assistant', content: OPENING, state: 'ok', modality: 'text' },
      ]);
      return [200, { ok: true, session_id: sessionId, reply: OPENING }];
    }),
  );

  router.add(
    'POST',
    `${BASE}/turn`,
    signedIn(({ body }) => {
      const turns = sessions.get(String(body.session_id ?? ''));
      if (!turns) return [404, { ok: false, error: '访谈会话不存在' }];
      const text = String(body.text ?? '').trim();
      if (!text) return [200, { ok: false, reason: '请先说点什么' }];
      const userTurns = turns.filter((t) => t.role === 'user').length + 1;
      const reply = consultantReply(userTurns, text);
      const modality = String(body.modality ?? 'text');
      turns.push({ seq: turns.length + 1, role: 'user', content: text, state: 'ok', modality });
      turns.push({ seq: turns.length + 1, role: 'assistant', content: reply, state: 'ok', modality: 'text' });
      return [200, { ok: true, reply }];
    }),
  );

  router.add(
    'GET',
    `${BASE}/:sessionId/turns`,
    signedIn(({ params }) => {
      const turns = sessions.get(params.sessionId);
      if (!turns) return [404, { ok: false, error: '访谈会话不存在' }];
      return [200, { ok: true, turns }];
    }),
  );
}
