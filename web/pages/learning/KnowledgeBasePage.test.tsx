import { act, fireEvent, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import {
  getKnowledgeStats,
  listKnowledgeChunks,
  listKnowledgeDocs,
  recallKnowledge,
  uploadKnowledgeDoc,
  type KnowledgeChunk,
  type KnowledgeDoc,
  type KnowledgeHit,
  type KnowledgeUploadResult,
} from '../../api/knowledge';
import { LOAD_FAILED_TEXT } from '../../kit/LoadFailedLine';
import { KnowledgeBasePage } from './KnowledgeBasePage';
import { renderWithAppStore, TEST_USER } from './withAppStore';

vi.mock('../../api/knowledge', () => ({
  listKnowledgeDocs: vi.fn(),
  getKnowledgeStats: vi.fn(),
  listKnowledgeChunks: vi.fn(),
  uploadKnowledgeDoc: vi.fn(),
  recallKnowledge: vi.fn(),
}));

const user = userEvent.setup({ delay: null });

const doc = (id: string, fields: Partial<KnowledgeDoc> = {}): KnowledgeDoc => ({
  id,
  filename: `${id}.md`,
  kind: 'md',
  size_chars: 120,
  chunk_count: 2,
  created_at: '2026-03-07T01:01:00.000Z',
  ...fields,
});
const chunk = (id: string, fields: Partial<KnowledgeChunk> = {}): KnowledgeChunk => ({
  id,
  heading: '审批流',
  text: `片段 ${id}`,
  use_count: 0,
  source_ref: `${id}#1`,
  ...fields,
});

const hit = (id: string, text: string, score?: number): KnowledgeHit => ({
  id,
  text,
  source_ref: `a.md#${id.slice(1)}`,
  score,
});
const uploaded = (fields: Partial<KnowledgeUploadResult>): KnowledgeUploadResult => ({
  ok: true,
  summary: '',
  reason: '',
  ...fields,
});

function deferred<T>() {
  let resolve!: (value: T) => void;
  const promise = new Promise<T>((r) => (resolve = r));
  return { promise, resolve };
}

// jsdom's files cannot read themselves as bytes; the browser's can.
const uploadFile = (name = '需求.md', text = '# 审批流\n\n先梳理角色。') =>
  Object.assign(new File([text], name, { type: 'text/markdown' }), {
    arrayBuffer: async () => new TextEncoder().encode(text).buffer,
  });

const tile = (caption: string) => screen.getByText(caption, { selector: '.kn-stat-label' }).previousSibling;

async function renderLoaded(user = TEST_USER) {
  renderWithAppStore(<KnowledgeBasePage />, { user });
  await screen.findByText('文档（点击研究片段）', { exact: false });
}

beforeEach(() => {
  vi.resetAllMocks();
  vi.mocked(listKnowledgeDocs).mockResolvedValue([]);
  vi.mocked(getKnowledgeStats).mockResolvedValue({ docs: 0, chunks: 0, used_chunks: 0 });
  vi.mocked(listKnowledgeChunks).mockResolvedValue([]);
});

describe('loading', () => {
  it('shows the loading line, then the tiles and rows', async () => {
    vi.mocked(listKnowledgeDocs).mockResolvedValue([
      doc('a', { kind: '', chunk_count: 4 }),
      doc('b', { kind: 'markdown', chunk_count: 3 }),
      doc('c', { kind: 'txt', chunk_count: 1 }),
    ]);
    vi.mocked(getKnowledgeStats).mockResolvedValue({
      docs: undefined,
      chunks: undefined,
      used_chunks: undefined,
    });
    renderWithAppStore(<KnowledgeBasePage />);
    expect(screen.getByText('正在加载企业知识库…')).toBeInTheDocument();
    await screen.findByText('a.md');
    expect(screen.queryByText('正在加载企业知识库…')).toBeNull();
    expect([...document.querySelectorAll('.kn-doc-type')].map((b) => b.textContent)).toEqual([
      'DOC',
      'MAR',
      'TXT',
    ]);
    expect(screen.getAllByText('已研究')).toHaveLength(3);
    expect(screen.getByText('120 字 · 4 片段 · 2026/3/7')).toBeInTheDocument();
    expect(
      [tile('文档'), tile('知识片段'), tile('被召回使用'), tile('已研究片段')].map((t) => t?.textContent),
    ).toEqual(['3', '0', '0', '8']);
  });

  it('shows counts the platform left out as unknown, the sum they are missing from too', async () => {
    vi.mocked(listKnowledgeDocs).mockResolvedValue([
      doc('a'),
      doc('b', { size_chars: undefined, chunk_count: undefined }),
    ]);
    vi.mocked(getKnowledgeStats).mockResolvedValue({ docs: 2, chunks: 30, used_chunks: 4 });
    await renderLoaded();
    expect(screen.getByText('— 字 · — 片段 · 2026/3/7')).toBeInTheDocument();
    expect(tile('已研究片段')?.textContent).toBe('—');
  });

  it('takes the figures of the stats when they have them', async () => {
    vi.mocked(listKnowledgeDocs).mockResolvedValue([doc('a')]);
    vi.mocked(getKnowledgeStats).mockResolvedValue({ docs: 7, chunks: 30, used_chunks: 4 });
    await renderLoaded();
    expect(
      [tile('文档'), tile('知识片段'), tile('被召回使用'), tile('已研究片段')].map((t) => t?.textContent),
    ).toEqual(['7', '30', '4', '2']);
  });

  it.each([
    ['stats', () => vi.mocked(getKnowledgeStats).mockRejectedValue(new Error('HTTP 500'))],
    ['documents', () => vi.mocked(listKnowledgeDocs).mockRejectedValue(new Error('HTTP 500'))],
  ])('a failing %s request leaves the empty page, says so and shows no figure', async (_what, fail) => {
    vi.mocked(listKnowledgeDocs).mockResolvedValue([doc('a')]);
    fail();
    await renderLoaded();
    expect(screen.getByText('还没有文档，上传一份开始研究')).toBeInTheDocument();
    expect(screen.getByRole('alert')).toHaveTextContent(LOAD_FAILED_TEXT);
    expect(
      [tile('文档'), tile('知识片段'), tile('被召回使用'), tile('已研究片段')].map((t) => t?.textContent),
    ).toEqual(['—', '—', '—', '—']);
    expect(document.querySelector('.kn-toast')).toBeNull();
  });

  it('keeps the figures of the last load when a later one fails, and says so', async () => {
    vi.mocked(listKnowledgeDocs)
      .mockResolvedValueOnce([doc('a')])
      .mockRejectedValue(new Error('HTTP 502'));
    vi.mocked(uploadKnowledgeDoc).mockResolvedValue(uploaded({ summary: '好了' }));
    await renderLoaded();
    expect(screen.queryByRole('alert')).toBeNull();
    fireEvent.change(screen.getByTestId('kn-file'), { target: { files: [uploadFile()] } });
    expect(await screen.findByRole('alert')).toHaveTextContent(LOAD_FAILED_TEXT);
    expect(screen.getByText('a.md')).toBeInTheDocument();
    expect(tile('已研究片段')?.textContent).toBe('2');
  });

  it('keys documents without or with repeated ids apart, and lets none without an id be chosen', async () => {
    vi.mocked(listKnowledgeDocs).mockResolvedValue([
      doc('', { filename: '无编号.md' }),
      doc('a', { filename: '甲.md' }),
      doc('a', { filename: '乙.md' }),
    ]);
    await renderLoaded();
    const row = (name: string) => screen.getByText(name).closest('button')!;
    expect(['无编号.md', '甲.md', '乙.md'].map((name) => screen.getAllByText(name).length)).toEqual([
      1, 1, 1,
    ]);
    expect(row('无编号.md')).toBeDisabled();
    expect(row('无编号.md')).toHaveAttribute('title', '缺少文档编号，无法查看片段');
    expect(row('甲.md')).toBeEnabled();
  });

  it('cuts a long file name for display and keeps more of it in the tooltip', async () => {
    vi.mocked(listKnowledgeDocs).mockResolvedValue([doc('a', { filename: '长'.repeat(100_000) })]);
    await renderLoaded();
    const name = document.querySelector('.kn-doc-name')!;
    expect(name.textContent!.length).toBeLessThan(100);
    expect(name.getAttribute('title')).toHaveLength(2001);
  });

  it.each([
    [TEST_USER, '星河科技'],
    [{ ...TEST_USER, enterprise: { ...TEST_USER.enterprise, short: '' } }, '本企业'],
    [null, '本企业'],
  ])('names the enterprise of the user %#', async (signedIn, name) => {
    renderWithAppStore(<KnowledgeBasePage />, { user: signedIn });
    expect(
      await screen.findByText(`上传即研究透 · 切块溯源 · 与经验沉淀双向互通 · 按「${name}」隔离`),
    ).toBeInTheDocument();
  });
});

describe('the chunks of a document', () => {
  it('shows the chosen document chunks with their sources', async () => {
    vi.mocked(listKnowledgeDocs).mockResolvedValue([doc('a')]);
    vi.mocked(listKnowledgeChunks).mockResolvedValue([
      chunk('a1', { heading: '', use_count: 2 }),
      chunk('a2'),
    ]);
    await renderLoaded();
    await user.click(screen.getByText('a.md'));
    expect(listKnowledgeChunks).toHaveBeenCalledWith('a', expect.any(AbortSignal));
    const area = await screen.findByTestId('kn-chunks');
    expect(within(area).getByText('「a.md」的知识片段（2）')).toBeInTheDocument();
    expect(within(area).getByText('正文')).toBeInTheDocument();
    expect(within(area).getByText('· used 2')).toBeInTheDocument();
    expect(within(area).getByText('a1#1')).toHaveClass('kn-source');
    expect(screen.getByText('a.md').closest('button')).toHaveClass('on');
  });

  it.each([
    ['no chunks', () => vi.mocked(listKnowledgeChunks).mockResolvedValue([]), false],
    [
      'a failing request, but the failure line',
      () => vi.mocked(listKnowledgeChunks).mockRejectedValue(new Error('HTTP 404')),
      true,
    ],
  ])('shows no chunk area for %s', async (_case, answer, failed) => {
    vi.mocked(listKnowledgeDocs).mockResolvedValue([doc('a')]);
    answer();
    await renderLoaded();
    await user.click(screen.getByText('a.md'));
    await act(() => Promise.resolve());
    expect(screen.queryByTestId('kn-chunks')).toBeNull();
    expect(screen.queryByText(LOAD_FAILED_TEXT) !== null).toBe(failed);
  });

  it('shows the next document loading, never the chunks of the one before under its name', async () => {
    vi.mocked(listKnowledgeDocs).mockResolvedValue([doc('a'), doc('b')]);
    const slow = deferred<KnowledgeChunk[]>();
    vi.mocked(listKnowledgeChunks).mockImplementation((id) =>
      id === 'a' ? Promise.resolve([chunk('a1')]) : slow.promise,
    );
    await renderLoaded();
    await user.click(screen.getByText('a.md'));
    await screen.findByText('片段 a1');
    await user.click(screen.getByText('b.md'));
    expect(screen.queryByText('片段 a1')).toBeNull();
    expect(screen.queryByTestId('kn-chunks')).toBeNull();
    expect(screen.getByText('正在读取知识片段…')).toBeInTheDocument();
    await act(async () => slow.resolve([chunk('b1')]));
    expect(screen.getByText('「b.md」的知识片段（1）')).toBeInTheDocument();
    expect(screen.queryByText('正在读取知识片段…')).toBeNull();
  });

  it('drops the late answer of a document chosen before', async () => {
    vi.mocked(listKnowledgeDocs).mockResolvedValue([doc('a'), doc('b')]);
    const slow = deferred<KnowledgeChunk[]>();
    vi.mocked(listKnowledgeChunks).mockImplementation((id) =>
      id === 'a' ? slow.promise : Promise.resolve([chunk('b1')]),
    );
    await renderLoaded();
    await user.click(screen.getByText('a.md'));
    await user.click(screen.getByText('b.md'));
    await screen.findByText('片段 b1');
    await act(async () => slow.resolve([chunk('a1')]));
    expect(screen.getByText('「b.md」的知识片段（1）')).toBeInTheDocument();
    expect(screen.queryByText('片段 a1')).toBeNull();
  });
});

describe('uploading', () => {
  const file = uploadFile;
  const input = () => screen.getByTestId('kn-file') as HTMLInputElement;

  it('researches the file, shows the summary and loads again', async () => {
    vi.mocked(uploadKnowledgeDoc).mockResolvedValue(uploaded({ summary: '切成 1 个知识片段' }));
    await renderLoaded();
    vi.mocked(listKnowledgeDocs).mockResolvedValue([doc('new')]);
    await user.upload(input(), file());
    expect(await screen.findByText('已研究透：切成 1 个知识片段')).toHaveClass('kn-toast');
    const [name, bytes, distill] = vi.mocked(uploadKnowledgeDoc).mock.calls[0];
    expect([name, new TextDecoder().decode(bytes as Uint8Array), distill]).toEqual([
      '需求.md',
      '# 审批流\n\n先梳理角色。',
      true,
    ]);
    expect(await screen.findByText('new.md')).toBeInTheDocument();
    expect(screen.getByText('知识片段已建索引，经验候选已送人审队列')).toBeInTheDocument();
    expect(listKnowledgeDocs).toHaveBeenCalledTimes(2);
    expect(input().value).toBe('');
  });

  it.each([
    [
      'a refusal',
      () => vi.mocked(uploadKnowledgeDoc).mockResolvedValue(uploaded({ ok: false, reason: '暂不支持 .pdf' })),
      '解析失败：暂不支持 .pdf',
    ],
    [
      'a failure',
      () => vi.mocked(uploadKnowledgeDoc).mockRejectedValue(new Error('HTTP 413')),
      '上传失败：HTTP 413',
    ],
  ])('reports %s without loading again, and the same file can go again', async (_case, answer, text) => {
    answer();
    await renderLoaded();
    await user.upload(input(), file());
    expect(await screen.findByText(text)).toBeInTheDocument();
    expect(screen.queryByText('知识片段已建索引，经验候选已送人审队列')).toBeNull();
    expect(listKnowledgeDocs).toHaveBeenCalledTimes(1);
    expect(screen.getByRole('button', { name: '上传并研究' })).toBeEnabled();
    await user.upload(input(), file());
    expect(uploadKnowledgeDoc).toHaveBeenCalledTimes(2);
  });

  it('locks the button while uploading and clears the last result', async () => {
    vi.mocked(uploadKnowledgeDoc).mockResolvedValueOnce(uploaded({ summary: '第一份' }));
    await renderLoaded();
    await user.upload(input(), file());
    await screen.findByText('第一份');
    const pending = deferred<KnowledgeUploadResult>();
    vi.mocked(uploadKnowledgeDoc).mockReturnValueOnce(pending.promise);
    fireEvent.change(input(), { target: { files: [file()] } });
    await act(() => Promise.resolve());
    expect(screen.getByRole('button', { name: '上传并研究' })).toBeDisabled();
    expect(screen.queryByText('第一份')).toBeNull();
    await act(async () => pending.resolve(uploaded({ summary: '第二份' })));
    expect(await screen.findByText('第二份')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: '上传并研究' })).toBeEnabled();
  });

  it('keeps the question and its hits across the reload after an upload', async () => {
    vi.mocked(recallKnowledge).mockResolvedValue([hit('h1', '先梳理角色')]);
    vi.mocked(uploadKnowledgeDoc).mockResolvedValue(uploaded({ summary: '好了' }));
    await renderLoaded();
    const box = screen.getByPlaceholderText('问点什么，例如：审批流需求怎么梳理？');
    await user.type(box, '审批流{Enter}');
    await screen.findByText('先梳理角色');
    const reload = deferred<KnowledgeDoc[]>();
    vi.mocked(listKnowledgeDocs).mockReturnValueOnce(reload.promise);
    await user.upload(input(), file());
    await screen.findByText('正在加载企业知识库…');
    await act(async () => reload.resolve([doc('new')]));
    await screen.findByText('new.md');
    expect(screen.getByPlaceholderText('问点什么，例如：审批流需求怎么梳理？')).toHaveValue('审批流');
    expect(screen.getByText('先梳理角色')).toBeInTheDocument();
  });

  it('keeps the new document when a load begun earlier answers last', async () => {
    const early = deferred<KnowledgeDoc[]>();
    vi.mocked(listKnowledgeDocs)
      .mockReturnValueOnce(early.promise)
      .mockResolvedValue([doc('new')]);
    vi.mocked(uploadKnowledgeDoc).mockResolvedValue(uploaded({ summary: '好了' }));
    renderWithAppStore(<KnowledgeBasePage />);
    await user.upload(input(), file());
    await screen.findByText('new.md');
    await act(async () => early.resolve([]));
    expect(screen.getByText('new.md')).toBeInTheDocument();
  });
});

describe('asking', () => {
  const box = () => screen.getByPlaceholderText('问点什么，例如：审批流需求怎么梳理？');
  const askButton = () => screen.getByRole('button', { name: '检索' });

  it('ignores a question of blanks', async () => {
    await renderLoaded();
    await user.type(box(), '   {Enter}');
    expect(askButton()).toBeDisabled();
    expect(recallKnowledge).not.toHaveBeenCalled();
  });

  it('lists the hits with their sources and relevance', async () => {
    vi.mocked(recallKnowledge).mockResolvedValue([hit('h1', '先梳理角色', 0.834), hit('h2', '再画节点')]);
    await renderLoaded();
    await user.type(box(), ' 审批流 {Enter}');
    expect(recallKnowledge).toHaveBeenCalledWith(' 审批流 ', 5);
    const hits = await screen.findByTestId('kn-hits');
    expect(within(hits).getByText('检索到 2 条相关知识片段')).toBeInTheDocument();
    expect([...hits.querySelectorAll('.kn-source')].map((line) => line.textContent)).toEqual([
      '来源：a.md#1 · 相关度 83%',
      '来源：a.md#2',
    ]);
    expect(screen.queryByText('输入问题，澄枢将在本企业知识片段中检索并溯源作答')).toBeNull();
  });

  it('shows the empty state again when the recall fails, and says so', async () => {
    vi.mocked(recallKnowledge).mockResolvedValueOnce([hit('h1', '旧答案')]);
    await renderLoaded();
    await user.type(box(), '审批');
    await user.click(askButton());
    await screen.findByText('旧答案');
    vi.mocked(recallKnowledge).mockRejectedValueOnce(new Error('HTTP 500'));
    await user.click(askButton());
    expect(await screen.findByText('输入问题，澄枢将在本企业知识片段中检索并溯源作答')).toBeInTheDocument();
    expect(screen.queryByText('旧答案')).toBeNull();
    expect(screen.getByRole('alert')).toHaveTextContent(LOAD_FAILED_TEXT);
    vi.mocked(recallKnowledge).mockResolvedValueOnce([hit('h2', '新答案')]);
    await user.click(askButton());
    await screen.findByText('新答案');
    expect(screen.queryByRole('alert')).toBeNull();
  });
});
