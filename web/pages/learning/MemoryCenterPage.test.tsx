import { act, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import {
  getMemoryStats,
  listExperiences,
  listMemoryCandidates,
  proposeMemory,
  recallMemory,
  reviewMemoryCandidate,
  type Experience,
  type MemoryCandidate,
  type ProposalAnswer,
} from '../../api/memory';
import { getOrgMetrics, type OrgMetrics } from '../../api/orgMetrics';
import { LOAD_FAILED_TEXT } from '../../kit/LoadFailedLine';
import { MemoryCenterPage } from './MemoryCenterPage';
import { renderWithAppStore } from './withAppStore';

vi.mock('../../api/memory', () => ({
  getMemoryStats: vi.fn(),
  listMemoryCandidates: vi.fn(),
  listExperiences: vi.fn(),
  reviewMemoryCandidate: vi.fn(),
  proposeMemory: vi.fn(),
  recallMemory: vi.fn(),
}));
vi.mock('../../api/orgMetrics', () => ({ getOrgMetrics: vi.fn() }));

const user = userEvent.setup({ delay: null });

const candidate = (id: string, fields: Partial<MemoryCandidate> = {}): MemoryCandidate => ({
  id,
  owner: '林晓',
  department: '产品部',
  created_at: '2026-03-07T01:05:09.000Z',
  situation: `情境 ${id}`,
  action: `做法 ${id}`,
  outcome: '',
  status: 'pending',
  ...fields,
});
const experience = (id: string, fields: Partial<Experience> = {}): Experience => ({
  id,
  situation: `情境 ${id}`,
  action: `做法 ${id}`,
  outcome: `结果 ${id}`,
  confidence: 0.8,
  attempts: 5,
  ok_count: 4,
  fail_count: 1,
  reuse_count: 3,
  ...fields,
});

function deferred<T>() {
  let resolve!: (value: T) => void;
  const promise = new Promise<T>((r) => (resolve = r));
  return { promise, resolve };
}

async function renderLoaded() {
  renderWithAppStore(<MemoryCenterPage />);
  await screen.findByText('已沉淀经验');
}
const openTab = (name: RegExp | string) => user.click(screen.getByRole('tab', { name }));
const statValue = (label: string) =>
  screen.getByText(label, { selector: '.mc-stat-label' }).previousSibling?.textContent;

beforeEach(() => {
  vi.resetAllMocks();
  vi.mocked(getMemoryStats).mockResolvedValue({ experiences: 0, avg_confidence: 0, total_reuse: 0 });
  vi.mocked(listMemoryCandidates).mockResolvedValue([]);
  vi.mocked(listExperiences).mockResolvedValue([]);
  vi.mocked(getOrgMetrics).mockRejectedValue(new Error('HTTP 404'));
});

describe('overview', () => {
  it('derives the IQ locally without organisation metrics', async () => {
    vi.mocked(getMemoryStats).mockResolvedValue({ experiences: 9, avg_confidence: 0.62, total_reuse: 75 });
    vi.mocked(listMemoryCandidates).mockResolvedValue([
      candidate('c1'),
      candidate('c2', { department: '研发部' }),
    ]);
    renderWithAppStore(<MemoryCenterPage />);
    expect(screen.getByText('正在加载企业记忆…')).toBeInTheDocument();
    await screen.findByText('已沉淀经验');
    expect(listMemoryCandidates).toHaveBeenCalledWith('pending', expect.any(AbortSignal));
    expect(['已沉淀经验', '平均置信度', '累计复用', '待审核候选'].map(statValue)).toEqual([
      '9',
      '62%',
      '75',
      '2',
    ]);
    const iq = screen.getByTestId('mc-iq');
    expect(within(iq).getByText('69')).toHaveClass('mc-iq-value');
    expect(within(iq).getByText('置信度贡献 31/50 + 复用贡献 37.5/50')).toBeInTheDocument();
    expect(within(iq).getByText(/^组织智能成长中/)).toBeInTheDocument();
    expect(screen.getByTestId('mc-iq-bar')).toHaveAttribute('aria-valuenow', '69');
    expect(within(screen.getByTestId('mc-level-l2')).getByText('覆盖 2 个部门')).toBeInTheDocument();
    expect(screen.getByRole('tab', { name: '审核队列 (2)' })).toBeInTheDocument();
    expect(screen.getByText('还没有经验，去「沉淀经验」添加第一条')).toBeInTheDocument();
  });

  it('follows the organisation metrics when the platform has them', async () => {
    vi.mocked(getMemoryStats).mockResolvedValue({ experiences: 9, avg_confidence: 0.9, total_reuse: 100 });
    vi.mocked(getOrgMetrics).mockResolvedValue({
      org_iq: 12,
      avg_confidence: 0.5,
      total_reuse: 10,
      visibility: { l1: 6, l2: 4, l3: 2 },
      verdict: '平台的判断',
    } as Partial<OrgMetrics> as OrgMetrics);
    await renderLoaded();
    const iq = screen.getByTestId('mc-iq');
    expect(within(iq).getByText('12')).toBeInTheDocument();
    expect(within(iq).getByText('平台的判断')).toBeInTheDocument();
    expect(within(iq).getByText('置信度贡献 25/50 + 复用贡献 5/50')).toBeInTheDocument();
    expect(screen.getByTestId('mc-iq-bar')).toHaveAttribute('aria-valuenow', '12');
    expect(['l1', 'l2', 'l3'].map((l) => screen.getByTestId(`mc-level-${l}`).lastChild?.textContent)).toEqual(
      ['已沉淀 6 条', '覆盖 4 个部门', '已沉淀 2 条'],
    );
  });

  it('lists the five most reused experiences', async () => {
    vi.mocked(listExperiences).mockResolvedValue(
      [1, 7, 3, 7, 0, 2].map((reuse, i) => experience(`e${i}`, { reuse_count: reuse, confidence: 0.834 })),
    );
    await renderLoaded();
    const top = screen.getAllByTestId('mc-top-exp');
    expect(top.map((row) => row.querySelector('b')?.textContent)).toEqual([
      '做法 e1',
      '做法 e3',
      '做法 e2',
      '做法 e5',
      '做法 e0',
    ]);
    expect(within(top[0]).getByText('复用 7')).toHaveClass('badge-info');
    expect(within(top[0]).getByText('置信 83%')).toHaveClass('badge-success');
  });

  it.each([
    ['stats', () => vi.mocked(getMemoryStats).mockRejectedValue(new Error('HTTP 500'))],
    ['candidates', () => vi.mocked(listMemoryCandidates).mockRejectedValue(new Error('HTTP 500'))],
    ['experiences', () => vi.mocked(listExperiences).mockRejectedValue(new Error('HTTP 500'))],
  ])('a failing %s request shows nothing of the others, no figure and says so', async (what, fail) => {
    vi.mocked(listMemoryCandidates).mockResolvedValue([candidate('c1')]);
    vi.mocked(listExperiences).mockResolvedValue([experience('e1')]);
    fail();
    await renderLoaded();
    expect(screen.getByRole('tab', { name: '审核队列 (—)' })).toBeInTheDocument();
    expect(screen.queryByText('做法 e1')).toBeNull();
    expect(screen.getByRole('alert')).toHaveTextContent(LOAD_FAILED_TEXT);
    expect(['已沉淀经验', '平均置信度', '累计复用', '待审核候选'].map(statValue)).toEqual([
      '—',
      '—',
      '—',
      '—',
    ]);
    const iq = screen.getByTestId('mc-iq');
    expect(iq.querySelector('.mc-iq-value')?.textContent).toBe('—/100');
    if (what === 'stats') expect(screen.getByTestId('mc-iq-bar')).not.toHaveAttribute('aria-valuenow');
    expect(within(iq).queryByText(/^组织智能(已成形|成长中|起步中)/)).toBeNull();
    expect(document.querySelector('.mc-toast')).toBeNull();
    await openTab(/审核队列/);
    expect(screen.getByRole('alert')).toHaveTextContent(LOAD_FAILED_TEXT);
    await openTab('召回测试');
    expect(screen.queryByRole('alert')).toBeNull();
  });
});

describe('review queue', () => {
  beforeEach(() => {
    vi.mocked(listMemoryCandidates).mockResolvedValue([
      candidate('c1', { outcome: '一次通过' }),
      candidate('c2', { owner: '张伟', department: '研发部' }),
    ]);
  });
  const card = (n: number) => screen.getAllByTestId('mc-candidate')[n];

  it('shows each candidate with its labelled paragraphs', async () => {
    await renderLoaded();
    await openTab(/审核队列/);
    expect(within(card(0)).getByText('待审核')).toHaveClass('badge-warn');
    expect(within(card(0)).getByText('林晓 · 产品部 · ', { exact: false }).textContent).toMatch(
      /^林晓 · 产品部 · 2026\/3\/7 \d{2}:05:09$/,
    );
    expect(within(card(0)).getByText('一次通过')).toBeInTheDocument();
    expect(within(card(1)).queryByText('结果')).toBeNull();
  });

  it.each([
    [1772845509, /^林晓 · 产品部 · 2026\/3\/7 \d{2}:05:09$/],
    [1772845509000, /^林晓 · 产品部 · 2026\/3\/7 \d{2}:05:09$/],
    [0, /^林晓 · 产品部 · $/],
  ])('shows a candidate time sent as the epoch number %j as a time', async (created_at, line) => {
    vi.mocked(listMemoryCandidates).mockResolvedValue([candidate('c1', { created_at })]);
    await renderLoaded();
    await openTab(/审核队列/);
    expect(within(card(0)).getByText('林晓 · 产品部', { exact: false }).textContent).toMatch(line);
  });

  it.each([
    ['approve', '采纳入库', '', 'approved', '同意', '已采纳，经验入库'],
    ['approve', '采纳入库', '很好', 'approved', '很好', '已采纳，经验入库'],
    ['reject', '驳回', '', 'rejected', '', '已驳回'],
    ['reject', '驳回', '太笼统', 'rejected', '太笼统', '已驳回'],
  ])('%s with note %j sends %s / %j and loads again', async (_act, button, note, decision, sent, toast) => {
    vi.mocked(reviewMemoryCandidate).mockResolvedValue({ ok: true });
    await renderLoaded();
    await openTab(/审核队列/);
    if (note) await user.type(within(card(1)).getByPlaceholderText('审核意见（驳回时填写）'), note);
    await user.click(within(card(1)).getByRole('button', { name: button }));
    expect(reviewMemoryCandidate).toHaveBeenCalledWith('c2', decision, sent);
    expect(await screen.findByText(toast)).toHaveClass('mc-toast');
    expect(listMemoryCandidates).toHaveBeenCalledTimes(2);
  });

  it.each([
    ['the platform refuses', () => vi.mocked(reviewMemoryCandidate).mockResolvedValueOnce({ ok: false })],
    [
      'the request fails',
      () => vi.mocked(reviewMemoryCandidate).mockRejectedValueOnce(new Error('HTTP 403')),
    ],
  ])('says so when %s, without loading again', async (_case, answer) => {
    await renderLoaded();
    await openTab(/审核队列/);
    answer();
    await user.click(within(card(0)).getByRole('button', { name: '采纳入库' }));
    expect(await screen.findByText('操作失败')).toHaveClass('mc-toast');
    expect(listMemoryCandidates).toHaveBeenCalledTimes(1);
  });

  it('keeps a note per candidate, also for an id that names a prototype member', async () => {
    vi.mocked(listMemoryCandidates).mockResolvedValue([
      candidate('__proto__'),
      candidate('constructor'),
      candidate(''),
      candidate(''),
    ]);
    await renderLoaded();
    await openTab(/审核队列/);
    const note = (n: number) => within(card(n)).getByPlaceholderText('审核意见（驳回时填写）');
    expect([0, 1, 2, 3].map((n) => (note(n) as HTMLInputElement).value)).toEqual(['', '', '', '']);
    await user.type(note(2), '缺编号');
    expect((note(3) as HTMLInputElement).value).toBe('');
    vi.mocked(reviewMemoryCandidate).mockResolvedValue({ ok: true });
    await user.click(within(card(0)).getByRole('button', { name: '驳回' }));
    expect(reviewMemoryCandidate).toHaveBeenCalledWith('__proto__', 'rejected', '');
  });

  it('lets no candidate without an id be reviewed, and says why', async () => {
    vi.mocked(listMemoryCandidates).mockResolvedValue([candidate('')]);
    await renderLoaded();
    await openTab(/审核队列/);
    for (const name of ['驳回', '采纳入库']) {
      const button = within(card(0)).getByRole('button', { name });
      expect(button).toBeDisabled();
      expect(button).toHaveAttribute('title', '缺少候选编号，无法审核');
    }
  });

  it('cuts long paragraphs for display', async () => {
    vi.mocked(listMemoryCandidates).mockResolvedValue([candidate('c1', { situation: '长'.repeat(100_000) })]);
    await renderLoaded();
    await openTab(/审核队列/);
    const paragraph = within(card(0)).getByText(/^长+…$/);
    expect(paragraph.textContent!.length).toBeLessThanOrEqual(401);
  });

  it('sends one review for a double click on the same candidate', async () => {
    const pending = deferred<{ ok: boolean }>();
    vi.mocked(reviewMemoryCandidate).mockReturnValue(pending.promise);
    await renderLoaded();
    await openTab(/审核队列/);
    await user.dblClick(within(card(0)).getByRole('button', { name: '采纳入库' }));
    await user.click(within(card(1)).getByRole('button', { name: '采纳入库' }));
    expect(vi.mocked(reviewMemoryCandidate).mock.calls.map(([id]) => id)).toEqual(['c1', 'c2']);
    await act(async () => pending.resolve({ ok: true }));
  });

  it('keeps the newest queue when loads after two reviews answer out of order', async () => {
    const reviews = [deferred<{ ok: boolean }>(), deferred<{ ok: boolean }>()];
    vi.mocked(reviewMemoryCandidate)
      .mockReturnValueOnce(reviews[0].promise)
      .mockReturnValueOnce(reviews[1].promise);
    await renderLoaded();
    await openTab(/审核队列/);
    await user.click(within(card(0)).getByRole('button', { name: '采纳入库' }));
    await user.click(within(card(1)).getByRole('button', { name: '采纳入库' }));
    const older = deferred<MemoryCandidate[]>();
    const newer = deferred<MemoryCandidate[]>();
    vi.mocked(listMemoryCandidates).mockReturnValueOnce(older.promise).mockReturnValueOnce(newer.promise);
    await act(async () => reviews[0].resolve({ ok: true }));
    await act(async () => reviews[1].resolve({ ok: true }));
    await act(async () => newer.resolve([]));
    await act(async () => older.resolve([candidate('c2')]));
    expect(screen.getByRole('tab', { name: '审核队列 (0)' })).toBeInTheDocument();
    expect(screen.getByText('审核队列已清空')).toBeInTheDocument();
  });
});

describe('library and recall', () => {
  it('shows the figures of an experience the platform left out as unknown, and ranks it below a reuse of 0', async () => {
    const bare = { confidence: undefined, attempts: undefined, ok_count: undefined, fail_count: undefined };
    vi.mocked(listExperiences).mockResolvedValue([
      experience('e1', { ...bare, reuse_count: undefined }),
      experience('e2', { reuse_count: 0 }),
    ]);
    await renderLoaded();
    const top = screen.getAllByTestId('mc-top-exp');
    expect(top.map((row) => row.querySelector('b')?.textContent)).toEqual(['做法 e2', '做法 e1']);
    expect(top[1]).toHaveTextContent('复用 —置信 —');
    await openTab('经验库');
    const row = screen.getAllByTestId('mc-library-exp')[0];
    expect(row).toHaveTextContent('置信 —');
    expect(row).toHaveTextContent('尝试 — · 成功 — · 失败 — · 复用 —');
  });

  it('lists the experience library, or says it is empty', async () => {
    vi.mocked(listExperiences).mockResolvedValue([experience('e1', { confidence: 0.75 })]);
    await renderLoaded();
    await openTab('经验库');
    const row = screen.getByTestId('mc-library-exp');
    for (const text of [
      '做法 e1',
      '情境：情境 e1',
      '结果：结果 e1',
      '置信 75%',
      '尝试 5 · 成功 4 · 失败 1 · 复用 3',
    ]) {
      expect(within(row).getByText(text)).toBeInTheDocument();
    }
  });

  it('recalls for a question and keeps the results when a later recall fails', async () => {
    vi.mocked(recallMemory).mockResolvedValueOnce([experience('e1', { confidence: 0.5 })]);
    await renderLoaded();
    await openTab('召回测试');
    const box = screen.getByPlaceholderText('输入一个问题，看看会召回哪些企业经验…');
    await user.type(box, '  {Enter}');
    expect(screen.getByRole('button', { name: '召回' })).toBeDisabled();
    expect(recallMemory).not.toHaveBeenCalled();
    await user.type(box, '审批流{Enter}');
    expect(recallMemory).toHaveBeenCalledWith('  审批流', 5);
    const results = await screen.findByTestId('mc-recall-results');
    expect(within(results).getByText('召回 1 条企业经验')).toBeInTheDocument();
    expect(within(results).getByText('置信 50%')).toHaveClass('badge-info');
    vi.mocked(recallMemory).mockRejectedValueOnce(new Error('HTTP 500'));
    await user.click(screen.getByRole('button', { name: '召回' }));
    expect(await screen.findByRole('alert')).toHaveTextContent(LOAD_FAILED_TEXT);
    expect(screen.getByText('做法 e1')).toBeInTheDocument();
    // Another tab and back: the recall starts over.
    await openTab('经验库');
    await openTab('召回测试');
    expect(screen.queryByTestId('mc-recall-results')).toBeNull();
  });
});

describe('proposing an experience', () => {
  const field = (label: string) => screen.getByLabelText(label);
  const submit = () => screen.getByRole('button', { name: '提交候选' });

  async function openDialog() {
    await renderLoaded();
    await user.click(screen.getByRole('button', { name: '沉淀经验' }));
    return screen.getByRole('dialog');
  }

  it.each([
    ['', '', false],
    ['  ', '先问', true],
    ['审批', 'x', false],
  ])('situation %j and action %j enable submit: %s', async (situation, action, enabled) => {
    await openDialog();
    if (situation) await user.type(field('情境（什么场景）'), situation);
    if (action) await user.type(field('做法（怎么做的）'), action);
    expect((submit() as HTMLButtonElement).disabled).toBe(!enabled);
  });

  it.each([
    [{ ok: true, reason: '' }, '候选已提交，待审核', false],
    [{ ok: false, reason: 'injection' }, '内容含指令注入，已被安全门禁拦截', true],
    [{ ok: false, reason: 'duplicate' }, '提交失败', true],
  ])('answer %j gives %s', async (answer, toast, stillOpen) => {
    vi.mocked(proposeMemory).mockResolvedValue(answer);
    await openDialog();
    await user.type(field('情境（什么场景）'), '客户提了审批流');
    await user.type(field('做法（怎么做的）'), '先问审批人');
    await user.click(submit());
    expect(proposeMemory).toHaveBeenCalledWith({
      situation: '客户提了审批流',
      action: '先问审批人',
      outcome: '',
    });
    expect(await screen.findByText(toast)).toHaveClass('mc-toast');
    expect(screen.queryByRole('dialog') !== null).toBe(stillOpen);
    expect(listMemoryCandidates).toHaveBeenCalledTimes(1);
  });

  it('stays open and says so when the request fails, and sends one proposal per click run', async () => {
    const pending = deferred<ProposalAnswer>();
    vi.mocked(proposeMemory)
      .mockReturnValueOnce(pending.promise)
      .mockRejectedValueOnce(new Error('HTTP 500'));
    await openDialog();
    await user.type(field('情境（什么场景）'), '客户提了审批流');
    await user.type(field('做法（怎么做的）'), '先问审批人');
    await user.dblClick(submit());
    expect(proposeMemory).toHaveBeenCalledTimes(1);
    await act(async () => pending.resolve({ ok: false, reason: '' }));
    await screen.findByText('提交失败');
    await user.click(submit());
    expect(proposeMemory).toHaveBeenCalledTimes(2);
    await screen.findByText('提交失败');
    expect(screen.getByRole('dialog')).toBeInTheDocument();
  });

  it('closes on the backdrop and the close button, not inside the card, and opens empty', async () => {
    const dialog = await openDialog();
    await user.type(field('情境（什么场景）'), '草稿');
    await user.click(dialog);
    expect(screen.getByRole('dialog')).toBeInTheDocument();
    await user.click(screen.getByTestId('mc-modal'));
    expect(screen.queryByRole('dialog')).toBeNull();
    await user.click(screen.getByRole('button', { name: '沉淀经验' }));
    expect(field('情境（什么场景）')).toHaveValue('');
    await user.click(screen.getByRole('button', { name: '关闭' }));
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});
