// The action tour's steps, in the order a user takes them: one table, each row naming the step, how
// it reaches its place, what it clicks and types there, and how to tell it ran. The sign-in pass has
// a short table of its own, for a user who starts signed out.
import type { Page } from 'playwright-core';
import { need, press, timedOut, Unreached, type Tour, type TourStep } from './actionTour';
import { inSmsTurn, printedCodes, readSmsCode } from './loginSteps';
import { pastSplash } from './splash.mjs';

/** The number the lane's setup signs in once, so that the platform administrator can disable it. */
export const MEMBER_TO_DISABLE = '13769990001';
/** The demand the lane's setup creates. */
export const SEEDED_DEMAND = '巡检预置需求';
/** The project whose run the lane's setup starts, for the live board. */
export const SEEDED_PROJECT = 'zaq-tour-board';
/** The pace of the lane's execution runs: one step of the stub's seven every so many milliseconds. */
export const RUN_STEP_MS = 200;
/** How long a run takes from its project's first request, with room to spare. */
const RUN_MS = 7 * RUN_STEP_MS + 1000;

const GUIDE =
  '# 审批流需求\n\n先问清审批人、审批层级和驳回后的流转，再出方案。\n\n## 报表导出\n\n导出前确认字段口径。';

const entry = (page: Page, label: string) =>
  press(page.locator('.sb-nav-item', { hasText: label }), `sidebar entry ${label}`);

const goToStage = (page: Page, stage: string) =>
  page.evaluate((detail) => window.dispatchEvent(new CustomEvent('kvq:go-stage', { detail })), { stage });

const topTitle = (page: Page) => page.locator('.app-topbar .topbar-title h1').textContent();

/**
 * The detail of the first demand the page lists, opened from the list: a detail on show may be of a
 * demand the platform does not know, as one a bent answer to its creation named.
 */
async function demandDetail({ page }: Tour) {
  await entry(page, '需求管理');
  const back = page.locator('.demand-detail').getByRole('button', { name: '← 返回需求列表' });
  if (await back.isVisible()) await back.click();
  await press(page.getByTestId('demand-item'), 'demand row');
  await need(page.locator('.demand-detail'), 'demand detail');
}

/** The workbench, opened through the frame's stage event unless it is on show. */
async function workbench({ page }: Tour) {
  if ((await topTitle(page)) !== '需求澄清') await goToStage(page, 'clarify');
  await need(page.getByTestId('wb-chat'), 'workbench');
}

/** The implementation page, opened through the frame's stage event unless it is on show. */
async function implementation({ page }: Tour) {
  if ((await topTitle(page)) !== '需求实现') await goToStage(page, 'implement');
  await need(page.getByTestId('implement-page'), 'implementation page');
}

/** Sends one interview turn. */
async function sendTurn({ page }: Tour, text: string) {
  const chat = page.getByTestId('wb-chat');
  await (await need(chat.getByLabel('访谈输入'), 'interview input')).fill(text);
  await press(chat.getByRole('button', { name: /发送/ }), 'send button');
}

/** Waits until `moment` (ms since the epoch) has passed. */
async function waitUntil(page: Page, moment: number | undefined) {
  if (moment === undefined) throw new Unreached('nothing to wait for: the step before did not run');
  const left = moment - Date.now();
  if (left > 0) await page.waitForTimeout(left);
}

/** The gate's approval button, on the workbench. */
const approveGate = async (tour: Tour) => {
  await workbench(tour);
  await need(
    tour.page.getByTestId('review-gate').getByRole('button', { name: /审核通过，继续|确认完工/ }),
    'review gate',
  );
};
const approve = (tour: Tour) =>
  press(
    tour.page.getByTestId('review-gate').getByRole('button', { name: /审核通过，继续|确认完工/ }),
    'approval',
  );

/**
 * Sends `text` as a turn of the interview, which succeeds with the consultant's reply quoting the
 * start of what it heard (behind a note of the experiences recalled, if any). Any other bubble of the
 * consultant's is an answer but no reply to the turn: a time alone, or the opening of a session whose
 * turn was then refused.
 */
const interviewTurn = (name: string, text: string): TourStep => ({
  name,
  everyLane: true,
  reach: workbench,
  act: (tour) => sendTurn(tour, text),
  // The interview session comes first; without one no turn is sent.
  carriedBy: /^POST \/api\/v1\/vra\/interview\/(session|turn)$/,
  done: new RegExp(`<chat-bubble ai\\b[^>]*> *收到：「[^」]*${text.slice(0, 4)}`),
  answered: /<chat-bubble ai\b[^>]*> *\S/,
  title: '需求澄清',
});

const GATE = {
  carriedBy: /^POST \/api\/v1\/vra\/interview\/.+\/artifacts\/decision$/,
  done: /审核通过，进入/,
};

export const ACTION_STEPS: TourStep[] = [
  {
    name: 'create a demand',
    everyLane: true,
    reach: async ({ page }) => {
      await entry(page, '需求管理');
      await need(page.getByTestId('demand-new'), 'new-demand button');
    },
    act: async ({ page }) => {
      await press(page.getByTestId('demand-new'), 'new-demand button');
      await (await need(page.getByLabel('需求标题'), 'title field')).fill('巡检需求');
      await press(page.getByRole('button', { name: '创建', exact: true }), 'create button');
    },
    carriedBy: /^POST \/api\/v1\/vra\/demands\/$/,
    // The new demand's detail opens.
    done: /<demand-detail\b/,
    title: '需求管理',
  },
  {
    name: 'rename the demand',
    everyLane: true,
    reach: async (tour) => {
      await demandDetail(tour);
      await need(tour.page.getByLabel('需求新标题'), 'rename field');
    },
    act: async ({ page }) => {
      await page.getByLabel('需求新标题').fill('巡检需求（改名）');
      await press(page.getByRole('button', { name: '改名', exact: true }), 'rename button');
    },
    carriedBy: /^PUT \/api\/v1\/vra\/demands\/.+\/title$/,
    done: /改名成功/,
    title: '需求管理',
  },
  {
    name: 'invite a member',
    everyLane: true,
    reach: async (tour) => {
      await demandDetail(tour);
      await need(
        tour.page.getByTestId('member-option').locator('input[type="checkbox"]'),
        'member to invite',
      );
    },
    act: async ({ page }) => {
      await page.getByTestId('member-option').locator('input[type="checkbox"]').first().check();
      await press(page.getByRole('button', { name: '邀请成员' }), 'invite button');
    },
    carriedBy: /^POST \/api\/v1\/vra\/demands\/.+\/participants$/,
    done: /已邀请 \d+ 位成员/,
    title: '需求管理',
  },
  {
    name: 'post a discussion message',
    everyLane: true,
    reach: async (tour) => {
      await demandDetail(tour);
      await need(tour.page.getByTestId('discussion-panel').getByLabel('讨论内容'), 'discussion field');
    },
    act: async ({ page }) => {
      const panel = page.getByTestId('discussion-panel');
      await panel.getByLabel('讨论内容').fill('巡检讨论：先把登录做掉');
      await press(panel.getByRole('button', { name: '发送' }), 'send button');
    },
    carriedBy: /^POST \/api\/v1\/vra\/demands\/.+\/messages$/,
    // The message as the platform lists it, not the text in the field.
    done: /<[^>]*testid=discussion-message\b.*巡检讨论：先把登录做掉/,
    reloads: /^GET \/api\/v1\/vra\/demands\/.+\/messages$/,
    title: '需求管理',
  },
  interviewTurn('start the interview with a first answer', '客户能自己查订单和开发票'),
  interviewTurn('answer a second turn', '给经销商用，减少客服电话'),
  {
    name: 'ask for the plan',
    everyLane: true,
    reach: async (tour) => {
      await workbench(tour);
      await need(tour.page.getByTestId('decision-card'), 'decision card');
    },
    act: async ({ page }) => {
      const card = page.getByTestId('decision-card');
      await press(card.getByRole('button', { name: '高优先' }), 'priority button');
      await card.getByLabel('② 希望达成什么目标？').fill('客服电话减少一半');
      await card.getByLabel('③ 怎么算成功？（成功标准）').fill('首页两秒内打开');
      await press(page.getByRole('button', { name: /需求已说清，生成方案/ }), 'plan button');
    },
    carriedBy: /^POST \/api\/v1\/vra\/interview\/(session|.+\/artifacts)$/,
    // The requirement handed on: the implementation page opens.
    done: /<[^>]*testid=implement-page\b/,
    title: null,
  },
  { name: 'pass the requirement gate', reach: approveGate, act: approve, ...GATE, title: '需求澄清' },
  { name: 'pass the solution gate', reach: approveGate, act: approve, ...GATE, title: '需求澄清' },
  { name: 'pass the task-list gate', reach: approveGate, act: approve, ...GATE, title: '需求澄清' },
  {
    name: 'hand a task of the execute stage to the engine',
    reach: async (tour) => {
      await workbench(tour);
      await need(
        tour.page.getByTestId('execution-bridge').getByRole('button', { name: '提交真实实现' }),
        'task to submit',
      );
    },
    act: ({ page }) =>
      press(page.getByTestId('execution-bridge').getByRole('button', { name: '提交真实实现' }), 'submit'),
    carriedBy: /^POST \/api\/v1\/vra\/execution\/submit$/,
    done: /已提交真实引擎/,
    title: '需求澄清',
  },
  {
    name: 'finish the verification',
    reach: async (tour) => {
      await workbench(tour);
      await need(tour.page.getByRole('button', { name: /核验完成/ }), 'verification button');
    },
    act: ({ page }) => press(page.getByRole('button', { name: /核验完成/ }), 'verification button'),
    ran: /进入人工验收/,
    done: /进入人工验收/,
    title: '需求澄清',
  },
  {
    name: 'accept the result',
    reach: async (tour) => {
      await workbench(tour);
      await need(
        tour.page.getByTestId('review-gate').getByRole('button', { name: /确认完工/ }),
        'final acceptance',
      );
    },
    act: approve,
    carriedBy: /^POST \/api\/v1\/vra\/(loops\/archive|memory\/propose)$/,
    done: /项目已全部完工/,
    // The tour defines no acceptance criteria, which the finished project's verification says.
    notFailures: /尚未定义验收标准，无法判定是否达标/,
    title: '需求澄清',
  },
  {
    name: 'answer a decision on the live board',
    reach: async ({ page, moments }) => {
      // The hand-over record of the seeded project, under the session the interview started.
      await page.evaluate((pid) => {
        const key = `kvq_implemented_${localStorage.getItem('kvq_session_id') ?? ''}`;
        if (!localStorage.getItem(key)) localStorage.setItem(key, pid);
      }, SEEDED_PROJECT);
      await waitUntil(page, (moments.get('seeded run') ?? 0) + RUN_MS);
      await entry(page, '执行可视化');
      await need(page.locator('.bd-decision'), 'decision card');
    },
    act: async ({ page }) => {
      const card = page.locator('.bd-decision').first();
      if (await card.locator('.bd-choice').count()) await card.locator('.bd-choice').first().click();
      await card.getByPlaceholder('补充信息 / 说明你的选择…').fill('巡检：按核验意见');
      await press(card.getByRole('button', { name: '确认选择' }), 'confirm button');
    },
    carriedBy: /^POST \/api\/v1\/vra\/board\/decisions$/,
    // The board reloads and shows the decision as the platform reports it.
    done: /该决策已提交/,
    reloads: /^GET \/api\/v1\/vra\/board\/decisions$/,
    title: '执行可视化',
  },
  {
    name: 'preview the implementation blueprint',
    everyLane: true,
    reach: async (tour) => {
      await implementation(tour);
      await need(tour.page.getByLabel(/^需求描述/), 'goal field');
    },
    act: async ({ page }) => {
      await page.getByLabel(/^需求描述/).fill('巡检实现：经销商订单门户');
      await press(page.getByRole('button', { name: '预览实现蓝图' }), 'preview button');
    },
    carriedBy: /^POST \/api\/v1\/vra\/brain\/zaq\/goals\/preview$/,
    // The blueprint drawn, not the button's label.
    done: /<[^>]*testid=blueprint-card\b/,
    title: '需求实现',
  },
  {
    name: 'start the implementation run',
    reach: async (tour) => {
      await implementation(tour);
      await need(tour.page.getByRole('button', { name: '确认并提交实现' }), 'submit button');
    },
    act: async ({ page, moments }) => {
      await press(page.getByRole('button', { name: '确认并提交实现' }), 'submit button');
      moments.set('implementation submitted', Date.now());
      // An accepted submission jumps to the live board within seconds unless the user stays, so the
      // click waits for no quiet spell; a refused submission offers nothing to click.
      await page
        .getByRole('button', { name: '留在此页（取消自动跳）' })
        .click()
        .catch((error: unknown) => {
          if (!timedOut(error)) throw error;
        });
    },
    carriedBy: /^POST \/api\/v1\/vra\/brain\/zaq\/goals$/,
    done: /已接单/,
    title: '需求实现',
  },
  {
    name: 'open a file preview',
    reach: async (tour) => {
      await implementation(tour);
      const submitted = tour.moments.get('implementation submitted');
      await waitUntil(tour.page, submitted === undefined ? undefined : submitted + RUN_MS);
      await need(tour.page.getByTestId('project-files').getByRole('button'), 'file of the project');
    },
    act: ({ page }) => press(page.getByTestId('project-files').getByRole('button'), 'file button'),
    carriedBy: /^GET \/api\/v1\/vra\/brain\/zaq\/projects\/.+\/file$/,
    // The file's text as the run wrote it, under the heading the click draws.
    done: /由 ZAQ 为「巡检实现：经销商订单门户」生成/,
    answered: /文件预览/,
    title: '需求实现',
  },
  {
    name: 'open the audit list',
    everyLane: true,
    reach: async (tour) => {
      await implementation(tour);
      await need(tour.page.getByRole('button', { name: '查看审计日志' }), 'audit button');
    },
    act: ({ page }) => press(page.getByRole('button', { name: '查看审计日志' }), 'audit button'),
    carriedBy: /^GET \/api\/v1\/vra\/brain\/zaq\/audit$/,
    // The calls the steps before made, as rows.
    done: /goal\.(preview|submit).*巡检实现：经销商订单门户/,
    answered: /审计落库|暂无本企业的调用审计记录/,
    title: '需求实现',
  },
  {
    name: 'upload a document',
    everyLane: true,
    reach: async ({ page }) => {
      await entry(page, '知识库');
      await need(page.getByTestId('kn-file'), 'file input', 'attached');
    },
    act: ({ page }) =>
      page.getByTestId('kn-file').setInputFiles({
        name: '巡检指南.md',
        mimeType: 'text/markdown',
        buffer: Buffer.from(GUIDE, 'utf8'),
      }),
    carriedBy: /^POST \/api\/v1\/vra\/knowledge\/upload$/,
    // What was learned from the guide, as the platform summed it up.
    done: /已研究透：「巡检指南\.md」切成 \d+ 个知识片段/,
    claimed: /已研究透/,
    title: '知识库',
  },
  {
    name: 'ask the knowledge base',
    everyLane: true,
    reach: async ({ page }) => {
      if ((await topTitle(page)) !== '知识库') await entry(page, '知识库');
      await need(page.getByPlaceholder('问点什么，例如：审批流需求怎么梳理？'), 'question field');
    },
    act: async ({ page }) => {
      await page.getByPlaceholder('问点什么，例如：审批流需求怎么梳理？').fill('审批流需求怎么梳理');
      await page.getByPlaceholder('问点什么，例如：审批流需求怎么梳理？').press('Enter');
    },
    carriedBy: /^POST \/api\/v1\/vra\/knowledge\/recall$/,
    // The guide uploaded before answers the question, with its source.
    done: /<[^>]*testid=kn-hits\b.*先问清审批人.*来源：巡检指南\.md/,
    // No hits bring back the prompt to ask.
    answered: /检索到|<kn-empty\b/,
    title: '知识库',
  },
  {
    name: 'approve a memory candidate',
    everyLane: true,
    reach: async ({ page }) => {
      await entry(page, '记忆中心');
      await press(page.getByRole('tab', { name: /审核队列/ }), 'review-queue tab');
      await need(page.getByTestId('mc-candidate').getByRole('button', { name: '采纳入库' }), 'candidate');
    },
    act: ({ page }) =>
      press(page.getByTestId('mc-candidate').getByRole('button', { name: '采纳入库' }), 'approve'),
    carriedBy: /^POST \/api\/v1\/vra\/memory\/review$/,
    done: /已采纳/,
    title: '记忆中心',
  },
  {
    name: 'rotate the invite code',
    everyLane: true,
    reach: async ({ page }) => {
      await entry(page, '企业管理');
      await need(page.getByRole('button', { name: '轮换邀请码' }), 'rotate button');
    },
    act: ({ page }) => press(page.getByRole('button', { name: '轮换邀请码' }), 'rotate button'),
    carriedBy: /^POST \/api\/v1\/vra\/admin\/.*rotate-invite$/,
    // The code the platform made; without one, the page still claims a new code.
    done: /新邀请码：INV\d+/,
    claimed: /新邀请码/,
    title: '企业管理',
  },
  {
    name: 'submit feedback',
    everyLane: true,
    reach: async ({ page }) => {
      await entry(page, '问题反馈');
      await need(page.getByLabel('反馈内容', { exact: true }), 'feedback field');
    },
    act: async ({ page }) => {
      await page.getByLabel('反馈内容', { exact: true }).first().fill('巡检反馈：导出按钮没有反应');
      await press(page.getByRole('button', { name: '提交反馈' }), 'submit button');
    },
    carriedBy: /^POST \/api\/v1\/vra\/feedback$/,
    // The feedback as the platform lists it, not the text in the field.
    done: /<[^>]*testid=feedback-item\b.*巡检反馈：导出按钮没有反应/,
    reloads: /^GET \/api\/v1\/vra\/feedback$/,
    title: '问题反馈',
  },
  {
    name: 'set the cost cap',
    everyLane: true,
    reach: async ({ page }) => {
      await entry(page, '治理与成长');
      await need(page.getByLabel('费用上限（元）'), 'cost cap field');
    },
    act: async ({ page }) => {
      await page.getByLabel('费用上限（元）').fill('500000');
      await press(page.getByRole('button', { name: '保存上限' }), 'save button');
    },
    carriedBy: /^PUT \/api\/v1\/vra\/budget$/,
    done: /上限已保存/,
    title: '治理与成长',
  },
  {
    name: 'disable a user',
    everyLane: true,
    reach: async ({ page }) => {
      await entry(page, '平台管理');
      await press(page.getByRole('button', { name: '用户与角色' }), 'users tab');
      await need(
        page.getByTestId('user-row').filter({ hasText: MEMBER_TO_DISABLE }),
        `row of ${MEMBER_TO_DISABLE}`,
      );
    },
    act: ({ page }) =>
      press(
        page
          .getByTestId('user-row')
          .filter({ hasText: MEMBER_TO_DISABLE })
          .getByRole('button', { name: '停用' }),
        'disable button',
      ),
    carriedBy: /^(PUT|POST|PATCH) \/api\/v1\/vra\/admin\/.*active$/,
    done: /已停用/,
    title: '平台管理',
  },
];

/** The number the sign-in pass registers, new to the lane's platform, and signs in with again. */
export const REGISTERING = '13769990101';
/** The name it registers under, which the frame shows once it is signed in. */
export const REGISTERED_NAME = '巡检员';

/** Types `phone`, asks for a code and types the code the stub printed on the tour's lane. */
async function typePhoneAndCode({ page, lane }: Tour, phone: string) {
  await (await need(page.getByPlaceholder('请输入手机号'), 'phone field')).fill(phone);
  const code = await inSmsTurn(async () => {
    const before = printedCodes(phone, lane.origin);
    await press(page.getByRole('button', { name: '获取验证码' }), 'code button');
    return readSmsCode(phone, before, lane.origin);
  });
  await page.getByPlaceholder('6 位验证码').fill(code);
}

const signInScreen = async ({ page }: Tour) => {
  await need(page.locator('.auth-card'), 'sign-in screen');
};

/** The frame drawn: signed in. */
const FRAME = /<[^>]*\bapp-frame\b/;
/** The sign-in screen drawn. */
const SIGN_IN = /<[^>]*\bauth-screen\b/;

/**
 * Reloads the page as a new start of the application does, past the splash: it ran once the frame or
 * the sign-in screen is drawn, and it succeeded when the session held, in the frame.
 */
const restart = (name: string): TourStep => ({
  name,
  reach: async () => {},
  act: async ({ page }) => {
    await page.reload();
    await pastSplash(page, 10_000).catch(() => {});
    await page
      .locator('.app-frame, .auth-card')
      .first()
      .waitFor({ timeout: 5000 })
      .catch(() => {});
  },
  ran: new RegExp(`${FRAME.source}|${SIGN_IN.source}`),
  done: FRAME,
  endsInFrame: true,
  title: null,
});

export const SIGN_IN_STEPS: TourStep[] = [
  {
    name: 'ask for a code on the register tab',
    reach: async (tour) => {
      await signInScreen(tour);
      await press(tour.page.getByRole('tab', { name: '注册' }), 'register tab');
    },
    act: (tour) => typePhoneAndCode(tour, REGISTERING),
    carriedBy: /^POST \/api\/v1\/vra\/sms\/send-code$/,
    // The wait before a new code and the channel have defaults: the platform may answer nothing.
    emptyAnswers: true,
    done: /验证码已/,
    title: null,
  },
  {
    name: 'search the enterprise directory',
    reach: async ({ page }) => {
      await need(page.getByRole('button', { name: /搜索并选择您所属的企业/ }), 'enterprise picker');
    },
    act: async ({ page }) => {
      await press(page.getByRole('button', { name: /搜索并选择您所属的企业/ }), 'enterprise picker');
      await (await need(page.getByPlaceholder('输入企业名称搜索…'), 'search field')).fill('澄枢');
    },
    carriedBy: /^GET \/api\/v1\/vra\/enterprises$/,
    // The enterprises found, listed as the platform named them.
    done: /role=option\b[^>]*> *\S/,
    title: null,
  },
  {
    name: 'register with the first enterprise found',
    reach: async ({ page }) => {
      await need(page.getByRole('listbox').getByRole('option'), 'enterprise to choose');
    },
    act: async ({ page }) => {
      // The choice is what counts here: the step before judged the list as drawn.
      await page.getByRole('listbox').getByRole('option').first().dispatchEvent('click');
      await page.getByPlaceholder('您的姓名').fill(REGISTERED_NAME);
      await page.getByPlaceholder('向本企业管理员索取').fill('CS2026');
      await press(page.getByRole('button', { name: '注册并进入' }), 'register button');
    },
    carriedBy: /^POST \/api\/v1\/vra\/register$/,
    done: FRAME,
    endsInFrame: true,
    title: null,
  },
  restart('restart after registering'),
  restart('restart once more'),
  {
    name: 'sign out',
    reach: async ({ page }) => {
      await need(page.locator('.sb-logout'), 'sign-out button');
    },
    // Signing out is the client's own: it ends the session here whatever the platform answers.
    act: ({ page }) => press(page.locator('.sb-logout'), 'sign-out button'),
    ran: SIGN_IN,
    done: SIGN_IN,
    title: null,
  },
  {
    name: 'sign in again with the printed code',
    // The code asked for on the way, whose sending the page confirms, is no part of signing in.
    reach: async (tour) => {
      await signInScreen(tour);
      await press(tour.page.getByRole('tab', { name: '登录' }), 'sign-in tab');
      await typePhoneAndCode(tour, REGISTERING);
    },
    act: ({ page }) => press(page.getByRole('button', { name: '登录', exact: true }), 'sign-in button'),
    carriedBy: /^POST \/api\/v1\/vra\/login$/,
    done: FRAME,
    endsInFrame: true,
    title: null,
  },
  restart('restart after signing in'),
  restart('restart a last time'),
];
