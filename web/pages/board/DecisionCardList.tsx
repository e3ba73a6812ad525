import { useState } from 'react';
import { Icons } from '../../frame/Icons';

import { ownEntry } from '../../lib/readers';
import { uniqueKeys } from '../../lib/rowKeys';
import type { BoardDecisionCard } from './boardCards';
import { KEEP_WIDTH } from './keepWidth';
import { nameText } from './shortTexts';

/** Shown on a card whose last submission the platform did not confirm. */
export const DECISION_FAILED = '提交失败：后端未确认，决策未记录，请重试';

export interface DecisionAction {
  kind: 'choice' | 'supplement' | 'reject';
  /** Only for "choice", and only when one was chosen. */
  choice?: string;
  content: string;
}

interface DecisionCardListProps {
  cards: readonly BoardDecisionCard[];
  onSubmit: (card: BoardDecisionCard, action: DecisionAction) => void;
  busyKeys?: readonly string[];
  /** Keys of the cards whose last submission failed. */
  failedKeys?: readonly string[];
}

interface CardInput {
  choice?: string;
  text: string;
}

/**
 * Decisions that need a human; the chosen choice and typed text of each card stay while shown.
 * Cards are told apart by position among equal keys, so two cards with one key keep their own inputs.
 */
export function DecisionCardList({ cards, onSubmit, busyKeys = [], failedKeys = [] }: DecisionCardListProps) {
  const [inputs, setInputs] = useState<Record<string, CardInput>>({});
  if (cards.length === 0) return null;
  const cardKeys = uniqueKeys(cards.map((card) => card.key));

  const inputOf = (key: string): CardInput => ownEntry(inputs, key) ?? { text: '' };
  const edit = (key: string, change: Partial<CardInput>) =>
    setInputs((all) => ({ ...all, [key]: { ...(ownEntry(all, key) ?? { text: '' }), ...change } }));

  return (
    <section className="viz-section glass bd-decisions">
      <div className="viz-title">
        <Icons.Alert size={18} />
        需你决策
        <span className="badge badge-warn">{cards.length} 项</span>
      </div>
      {cards.map((card, i) => {
        const cardKey = cardKeys[i];
        const choiceKeys = uniqueKeys(card.choices);
        const { choice, text } = inputOf(cardKey);
        const resolved = card.status === 'resolved';
        const disabled = resolved || busyKeys.includes(card.key);
        return (
          <div
            key={cardKey}
            className={resolved ? 'bd-decision resolved' : 'bd-decision'}
            data-key={card.key}
          >
            <div className="bd-decision-head">
              <Icons.Info size={16} />
              <span style={KEEP_WIDTH}>{card.decisionType === 'reject' ? 'AI 判定未通过' : '需你决策'}</span>
              <span className="dim cut" title={card.source}>
                {card.source}
              </span>
            </div>
            <div className="wrap-any">{card.prompt}</div>
            {card.content && <div className="dim wrap-any">依据：{card.content}</div>}
            {card.choices.length > 0 && (
              <div className="bd-choices">
                {card.choices.map((option, n) => {
                  // The whole choice is sent; what is drawn of it is cut.
                  const label = nameText(option);
                  return (
                    <button
                      key={choiceKeys[n]}
                      type="button"
                      className={option === choice ? 'bd-choice selected cut' : 'bd-choice cut'}
                      title={label}
                      onClick={() => edit(cardKey, { choice: option })}
                    >
                      {label}
                    </button>
                  );
                })}
              </div>
            )}
            <textarea
              className="input"
              rows={2}
              placeholder="补充信息 / 说明你的选择…"
              value={text}
              onChange={(event) => edit(cardKey, { text: event.target.value })}
            />
            <div className="bd-decision-actions">
              <button
                type="button"
                className="btn btn-primary btn-sm"
                disabled={disabled}
                onClick={() => onSubmit(card, { kind: 'choice', choice, content: text })}
              >
                确认选择
              </button>
              <button
                type="button"
                className="btn btn-ghost btn-sm"
                disabled={disabled}
                onClick={() => onSubmit(card, { kind: 'supplement', content: text })}
              >
                仅补充
              </button>
              <button
                type="button"
                className="btn btn-ghost btn-sm bd-reject"
                disabled={disabled}
                onClick={() => onSubmit(card, { kind: 'reject', content: text })}
              >
                驳回
              </button>
            </div>
            {resolved && <div className="dim">该决策已提交</div>}
            {!resolved && failedKeys.includes(card.key) && (
              <div className="tk-msg" role="alert">
                {DECISION_FAILED}
              </div>
            )}
          </div>
        );
      })}
    </section>
  );
}
