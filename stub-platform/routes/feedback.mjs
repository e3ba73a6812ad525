// Problem feedback in memory: members report with up to three screenshots and see their own reports;
// enterprise administrators see and answer their enterprise's, platform administrators everyone's.
import { NOT_SIGNED_IN, signedInUser } from './signedIn.mjs';

const ROOT = '/api/v1/vra/feedback';
const IMAGE_TYPES = ['image/png', 'image/jpeg', 'image/webp', 'image/gif'];
const MAX_IMAGE_BYTES = 2 * 1024 * 1024;
const MAX_CHARS = 2000;
const ANSWER_STATES = ['processing', 'replied'];
const OVERDUE_MS = 48 * 3600 * 1000;

const refuse = (status, error) => [status, { ok: false, error }];

function imagesProblem(images) {
  if (!Array.isArray(images)) return '';
  if (images.length > 3) return '最多上传 3 张图片';
  for (const image of images) {
    if (!IMAGE_TYPES.includes(image?.mime)) return '仅支持 png / jpeg / webp / gif 图片';
    if (typeof image.data_base64 !== 'string' || !image.data_base64) return '图片内容为空';
    if (Buffer.from(image.data_base64, 'base64').length > MAX_IMAGE_BYTES) return '单张图片不能超过 2MB';
  }
  return '';
}

export function register(router, context) {
  const reports = [];
  let sequence = 0;

  const canSee = (user, report) =>
    user.role === 'platform_admin' ||
    report.ownerId === user.user_id ||
    (user.role === 'tenant_admin' && report.enterpriseId === user.enterprise_id);
  const visibleTo = (user) => reports.filter((report) => canSee(user, report));

  const withUser = (handler) => (request) => {
    const user = signedInUser(context, request.token);
    return user ? handler(user, request) : NOT_SIGNED_IN;
  };
  const withReport = (handler) =>
    withUser((user, request) => {
      const report = reports.find((r) => r.feedback.id === request.params.id);
      return report && canSee(user, report) ? handler(user, report, request) : refuse(404, '反馈不存在');
    });

  router.add(
    'GET',
    `${ROOT}/overview`,
    withUser((user) => {
      const mine = visibleTo(user);
      const count = (status) => mine.filter((r) => r.feedback.status === status).length;
      const overdue = mine.filter(
        (r) => r.feedback.status === 'pending' && Date.now() - r.createdMs > OVERDUE_MS,
      );
      return [
        200,
        {
          ok: true,
          stats: { pending: count('pending'), processing: count('processing'), replied: count('replied') },
          overdue_count: overdue.length,
        },
      ];
    }),
  );

  router.add(
    'GET',
    ROOT,
    withUser((user, { query }) => {
      const status = query.get('status');
      const limit = Number(query.get('limit') ?? 50);
      const items = visibleTo(user)
        .filter((r) => !status || r.feedback.status === status)
        .reverse()
        .slice(0, Number.isInteger(limit) && limit > 0 ? limit : 50)
        .map((r) => r.feedback);
      return [200, { ok: true, count: items.length, items }];
    }),
  );

  router.add(
    'POST',
    ROOT,
    withUser((user, { body }) => {
      const content = typeof body.content === 'string' ? body.content.trim() : '';
      if (!content) return refuse(400, '请填写反馈内容');
      if (content.length > MAX_CHARS) return refuse(400, `内容不能超过 ${MAX_CHARS} 字`);
      const problem = imagesProblem(body.images);
      if (problem) return refuse(400, problem);
      sequence += 1;
      const id = `fb-${sequence}`;
      const images = body.images ?? [];
      // What the platform answers is `feedback`; the screenshots' data and the owner stay inside.
      const report = {
        feedback: {
          id,
          status: 'pending',
          content,
          category: typeof body.category === 'string' ? body.category : 'other',
          // Deterministic times: one minute apart from a fixed start.
          created_at: `2026-03-07 09:${String(sequence % 60).padStart(2, '0')}`,
          user_name: user.display_name,
          attachments: images.map((image, i) => ({
            id: `${id}-a${i + 1}`,
            mime: image.mime,
            size: Buffer.from(image.data_base64, 'base64').length,
          })),
          reply: '',
        },
        attachmentData: images.map((image) => image.data_base64),
        ownerId: user.user_id,
        enterpriseId: user.enterprise_id,
        createdMs: Date.now(),
      };
      reports.push(report);
      return [200, { ok: true, feedback: report.feedback }];
    }),
  );

  router.add(
    'GET',
    `${ROOT}/:id`,
    withReport((_user, report) => [200, { ok: true, feedback: report.feedback }]),
  );

  router.add(
    'PATCH',
    `${ROOT}/:id`,
    withReport((user, report, { body }) => {
      if (!['tenant_admin', 'platform_admin'].includes(user.role)) return refuse(403, '只有管理员能处理反馈');
      if (!ANSWER_STATES.includes(body.status)) return refuse(400, '处理状态无效');
      report.feedback.status = body.status;
      if (typeof body.reply === 'string') report.feedback.reply = body.reply.trim();
      return [200, { ok: true, feedback: report.feedback }];
    }),
  );

  router.add(
    'GET',
    `${ROOT}/:id/attachments/:aid`,
    withReport((_user, report, { params }) => {
      const index = report.feedback.attachments.findIndex((a) => a.id === params.aid);
      if (index < 0) return refuse(404, '附件不存在');
      const { mime } = report.feedback.attachments[index];
      return [200, { ok: true, attachment: { mime, data_base64: report.attachmentData[index] } }];
    }),
  );
}
