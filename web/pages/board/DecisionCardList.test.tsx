import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import type { BoardDecisionCard } from './boardCards';
import { DecisionCardList } from './DecisionCardList';

const user = userEvent.setup({ delay: null });

const card = (fields: Partial<BoardDecisionCard> = {}): BoardDecisionCard => ({
  key: 'dec-1',
  decisionType: 'choice',
  prompt: '导出按钮文案存在分歧，请选择',
  content: '',
  choices: ['保留「导出」', '改为「下载」'],
  source: '核验 Agent',
  status: 'pending',
  ...fields,
});

describe('DecisionCardList', () => {
  it('shows nothing without cards', () => {
    const { container } = render(<DecisionCardList cards={[]} onSubmit={() => {}} />);
    expect(container).toBeEmptyDOMElement();
  });

  it.each([
    [
      '确认选择 with a choice',
      '改为「下载」',
      '确认选择',
      { kind: 'choice', choice: '改为「下载」', content: '按用户习惯' },
    ],
    [
      '确认选择 without a choice',
      null,
      '确认选择',
      { kind: 'choice', choice: undefined, content: '按用户习惯' },
    ],
    ['仅补充', '改为「下载」', '仅补充', { kind: 'supplement', content: '按用户习惯' }],
    ['驳回', null, '驳回', { kind: 'reject', content: '按用户习惯' }],
  ])('%s sends its action', async (_name, choice, button, action) => {
    const onSubmit = vi.fn();
    render(<DecisionCardList cards={[card()]} onSubmit={onSubmit} />);
    if (choice) await user.click(screen.getByRole('button', { name: choice }));
    await user.type(screen.getByPlaceholderText('补充信息 / 说明你的选择…'), '按用户习惯');
    await user.click(screen.getByRole('button', { name: button }));
    expect(onSubmit).toHaveBeenCalledWith(card(), action);
    expect(onSubmit.mock.calls[0][1]).toStrictEqual(action);
  });

  it('marks the chosen choice and keeps inputs per card', async () => {
    render(<DecisionCardList cards={[card(), card({ key: 'dec-2' })]} onSubmit={() => {}} />);
    const [first, second] = screen.getAllByText('导出按钮文案存在分歧，请选择').map((p) => p.parentElement!);
    await user.click(within(first).getByRole('button', { name: '保留「导出」' }));
    expect(within(first).getByRole('button', { name: '保留「导出」' })).toHaveClass('bd-choice selected');
    expect(within(second).getByRole('button', { name: '保留「导出」' })).not.toHaveClass('selected');
    expect(screen.getByText('2 项')).toHaveClass('badge badge-warn');
  });

  it('keeps the inputs of two cards with the same key apart, and equal choices as two buttons', async () => {
    const duplicateKey = vi.spyOn(console, 'error').mockImplementation(() => {});
    const cards = [card(), card({ prompt: '第二张', choices: ['同意', '同意'] })];
    const { rerender } = render(<DecisionCardList cards={cards} onSubmit={() => {}} />);
    const [first, second] = [...document.querySelectorAll<HTMLElement>('.bd-decision')];
    expect(within(second).getAllByRole('button', { name: '同意' })).toHaveLength(2);
    await user.type(within(first).getByRole('textbox'), '只写第一张');
    expect(within(second).getByRole('textbox')).toHaveValue('');
    rerender(
      <DecisionCardList cards={[...cards, card({ key: 'dec-3', prompt: '第三张' })]} onSubmit={() => {}} />,
    );
    expect(document.querySelectorAll('.bd-decision')).toHaveLength(3);
    expect(duplicateKey).not.toHaveBeenCalled();
    duplicateKey.mockRestore();
  });

  it.each([
    ['busy', card(), ['dec-1'], false],
    ['resolved', card({ status: 'resolved' }), [], true],
  ])('disables the buttons of a %s card', (_name, shown, busyKeys, submittedLine) => {
    render(<DecisionCardList cards={[shown]} onSubmit={() => {}} busyKeys={busyKeys} />);
    for (const name of ['确认选择', '仅补充', '驳回'])
      expect(screen.getByRole('button', { name })).toBeDisabled();
    expect(screen.queryAllByText('该决策已提交')).toHaveLength(submittedLine ? 1 : 0);
  });

  it('heads a rejected judgement and shows its grounds', () => {
    render(
      <DecisionCardList
        cards={[card({ decisionType: 'reject', content: '测试未过', choices: [] })]}
        onSubmit={() => {}}
      />,
    );
    expect(screen.getByText('AI 判定未通过')).toBeInTheDocument();
    expect(screen.getByText('依据：测试未过')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: '保留「导出」' })).toBeNull();
  });
});
