import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { getBrainManifest, listBrainCapabilities, type BrainManifest, type BrainTool } from '../../api/brain';
import { LOAD_FAILED_TEXT } from '../../kit/LoadFailedLine';
import { BrainBridgePage } from './BrainBridgePage';

vi.mock('../../api/brain', () => ({ getBrainManifest: vi.fn(), listBrainCapabilities: vi.fn() }));

const user = userEvent.setup({ delay: null });

const tool = (name: string, fields: Partial<BrainTool> = {}): BrainTool => ({
  name,
  description: '',
  when_to_use: '',
  scope: '',
  ...fields,
});

const MANIFEST: BrainManifest = {
  ok: true,
  tools: [
    tool('kb.search', { description: '检索知识库', scope: 'read' }),
    tool('skill.route', { when_to_use: '任务拆解之后' }),
    tool('memory.write'),
  ],
};

beforeEach(() => {
  vi.resetAllMocks();
  vi.mocked(getBrainManifest).mockResolvedValue(MANIFEST);
  vi.mocked(listBrainCapabilities).mockResolvedValue({
    ok: true,
    tools: [tool('kb.search', { scope: 'read' }), tool('KB.search ')],
  });
});

const toolRows = () =>
  screen
    .getAllByTestId('bb-tool')
    .map((row) => [
      row.querySelector('b')!.textContent,
      row.querySelector('.dim')!.textContent,
      [...row.querySelectorAll('.badge')].map((badge) => badge.textContent),
    ]);

describe('the brain capability bridge', () => {
  it('marks exactly matching names reusable and keeps allow-list entries the manifest lacks', async () => {
    render(<BrainBridgePage />);
    expect(screen.getByText('正在读取主脑能力…')).toBeInTheDocument();
    expect(await screen.findAllByTestId('bb-tool')).toHaveLength(3);
    expect(getBrainManifest).toHaveBeenCalledWith(false, expect.any(AbortSignal));
    expect(screen.getByTestId('bb-tool-count')).toHaveTextContent('3');
    expect(toolRows()).toEqual([
      ['kb.search', '检索知识库', ['read', '桌面可复用']],
      ['skill.route', '任务拆解之后', ['主脑内部']],
      ['memory.write', '—', ['主脑内部']],
    ]);
    const allowList = screen.getByTestId('bb-allowed');
    expect(
      within(allowList)
        .getAllByTestId('bb-cap')
        .map((row) => row.textContent),
    ).toEqual(['kb.searchread只读', 'KB.search —只读']);
    expect(within(allowList).getByText('2')).toHaveClass('badge-success');
  });

  it.each([
    [{ ok: false, tools: [], reason: '主脑维护中' }, '主脑维护中'],
    [{ ok: false, tools: [] }, '主脑能力清单暂不可用'],
  ])('shows the reason of a failed manifest %j beside the allow-list', async (manifest, text) => {
    vi.mocked(getBrainManifest).mockResolvedValue(manifest);
    render(<BrainBridgePage />);
    expect(await screen.findByText(text)).toBeInTheDocument();
    expect(screen.getByText('桌面功能不受影响，可继续使用本地能力')).toBeInTheDocument();
    expect(screen.getByTestId('bb-tool-count')).toHaveTextContent('—');
    expect(screen.getAllByTestId('bb-cap')).toHaveLength(2);
  });

  it.each([
    ['nothing is reusable once loaded', true, '0'],
    ['the allow-list could not be loaded', false, '—'],
  ])('says when %s', async (_case, ok, count) => {
    vi.mocked(listBrainCapabilities).mockResolvedValue({ ok, tools: [] });
    render(<BrainBridgePage />);
    await screen.findAllByTestId('bb-tool');
    const allowList = screen.getByTestId('bb-allowed');
    expect(within(allowList).getByText('暂无可复用能力')).toBeInTheDocument();
    expect(within(allowList).queryByText(LOAD_FAILED_TEXT) === null).toBe(ok);
    expect(within(allowList).getByText(count)).toHaveClass('badge-success');
  });

  it('keys repeated and missing names apart, and counts the tools it draws', async () => {
    vi.mocked(getBrainManifest).mockResolvedValue({
      ok: true,
      tools: [tool(''), tool(''), tool('__proto__'), tool('__proto__', { scope: 'x'.repeat(100_000) })],
    });
    render(<BrainBridgePage />);
    expect(await screen.findAllByTestId('bb-tool')).toHaveLength(4);
    expect(screen.getByTestId('bb-tool-count')).toHaveTextContent('4');
    const scope = screen.getByText(/^x+…$/);
    expect(scope.textContent!.length).toBeLessThan(100);
    expect(scope).toHaveClass('badge', 'cut');
  });

  it('syncs with force, ignores a second click meanwhile and keeps the allow-list rows', async () => {
    render(<BrainBridgePage />);
    await screen.findAllByTestId('bb-tool');
    let answer!: (manifest: BrainManifest) => void;
    vi.mocked(getBrainManifest).mockReturnValue(new Promise((resolve) => (answer = resolve)));
    await user.dblClick(screen.getByRole('button', { name: '同步主脑能力' }));
    expect(screen.getByRole('button', { name: '同步中…' })).toBeDisabled();
    expect(screen.getByText('正在读取主脑能力…')).toBeInTheDocument();
    expect(screen.getAllByTestId('bb-cap')).toHaveLength(2);
    await act(async () => answer({ ok: true, tools: [tool('kb.search')] }));
    expect(screen.getByRole('button', { name: '同步主脑能力' })).toBeEnabled();
    expect(screen.getAllByTestId('bb-tool')).toHaveLength(1);
    expect(getBrainManifest).toHaveBeenCalledTimes(2);
    expect(getBrainManifest).toHaveBeenLastCalledWith(true, expect.any(AbortSignal));
  });

  it('never lets the first load answer over a sync that answered before it', async () => {
    let firstAnswer!: (manifest: BrainManifest) => void;
    vi.mocked(getBrainManifest)
      .mockReturnValueOnce(new Promise((resolve) => (firstAnswer = resolve)))
      .mockResolvedValueOnce({ ok: true, tools: [tool('fresh.tool')] });
    render(<BrainBridgePage />);
    await user.click(screen.getByRole('button', { name: '同步主脑能力' }));
    expect(await screen.findByText('fresh.tool')).toBeInTheDocument();
    await act(async () => firstAnswer(MANIFEST));
    expect(screen.getAllByTestId('bb-tool').map((row) => row.querySelector('b')!.textContent)).toEqual([
      'fresh.tool',
    ]);
    expect(screen.queryByText('正在读取主脑能力…')).toBeNull();
  });

  it('leaves the loading state when a wrapper throws unexpectedly, saying the allow-list failed', async () => {
    vi.mocked(listBrainCapabilities).mockRejectedValue(new Error('boom'));
    render(<BrainBridgePage />);
    expect(await screen.findByText('主脑能力清单暂不可用')).toBeInTheDocument();
    expect(screen.queryByText('正在读取主脑能力…')).toBeNull();
    expect(within(screen.getByTestId('bb-allowed')).getByText(LOAD_FAILED_TEXT)).toBeInTheDocument();
  });

  it('counts the allow-list once it answered, not before', async () => {
    render(<BrainBridgePage />);
    const badge = () => screen.getByTestId('bb-allowed').querySelector('.badge-success');
    expect(badge()).toHaveTextContent('—');
    await screen.findAllByTestId('bb-cap');
    expect(badge()).toHaveTextContent('2');
  });
});
